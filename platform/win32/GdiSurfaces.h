#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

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

// What drawing keyed pictures with GDI needs beyond the pictures themselves: each picture's
// drawn pixels (those not of the key colour) as a region, made at its first drawing, which clips
// the one copy of the picture's rows. A picture's pixels and mask never change once its region is
// built, so the region made for them stays valid for as long as the picture lives.
class GdiPictureCache {
public:
    GdiPictureCache() = default;
    ~GdiPictureCache();
    GdiPictureCache(const GdiPictureCache&) = delete;
    GdiPictureCache& operator=(const GdiPictureCache&) = delete;

    // The region of the pixels `mask` leaves to be drawn, with the picture's top-left corner at
    // the origin; null when the system refuses one.
    HRGN DrawnRegion(const PixelView& picture, const KeyMask& mask);
    // The surface a window paints into before the result goes to the screen in one copy.
    MemorySurface& BackBuffer() { return backBuffer_; }

private:
    // A picture is known by its pixels and its mask bits together, with its size, so that another
    // picture made later at a freed address of one is not mistaken for it.
    using Key = std::tuple<const std::uint8_t*, const std::uint8_t*, int, int>;
    std::map<Key, HRGN> regions_;
    MemorySurface backBuffer_;
};

// The header of a 32-bit top-down DIB of width × height pixels.
BITMAPINFO DibHeader(int width, int height);

}  // namespace platform::win32
