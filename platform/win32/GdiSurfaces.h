#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/KeyMask.h"
#include "platform/win32/WinApi.h"

namespace platform::win32 {

// A memory device context over a 32-bit top-down DIB section that grows as needed and is never
// shrunk, so that painting after the first time allocates nothing.
class MemorySurface {
public:
    MemorySurface() = default;
    ~MemorySurface();
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    // A context at least width × height pixels large; null when the system refuses one.
    HDC Reserve(int width, int height);

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// What drawing keyed pictures with GDI needs beyond the pictures themselves: each picture's mask
// as a monochrome bitmap, made at its first drawing, and one surface the picture is copied into
// for the masked copy. A picture's pixels and mask never change once its mask is built, so the
// bitmap made for them stays valid for as long as the picture lives.
class GdiPictureCache {
public:
    GdiPictureCache() = default;
    ~GdiPictureCache();
    GdiPictureCache(const GdiPictureCache&) = delete;
    GdiPictureCache& operator=(const GdiPictureCache&) = delete;

    // The monochrome bitmap of `mask`; null when the system refuses one.
    HBITMAP MaskBitmap(const PixelView& picture, const KeyMask& mask);
    MemorySurface& Source() { return source_; }
    // The surface a window paints into before the result goes to the screen in one copy.
    MemorySurface& BackBuffer() { return backBuffer_; }

private:
    // A picture is known by its pixels and its mask bits together, with its size, so that another
    // picture made later at a freed address of one is not mistaken for it.
    using Key = std::tuple<const std::uint8_t*, const std::uint8_t*, int, int>;
    std::map<Key, HBITMAP> masks_;
    MemorySurface source_;
    MemorySurface backBuffer_;
};

// The header of a 32-bit top-down DIB of width × height pixels.
BITMAPINFO DibHeader(int width, int height);

}  // namespace platform::win32
