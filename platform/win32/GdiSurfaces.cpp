#include "platform/win32/GdiSurfaces.h"

#include <algorithm>

namespace platform::win32 {

BITMAPINFO DibHeader(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height: the rows run top-down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

MemorySurface::~MemorySurface() {
    if (dc_) {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
}

HDC MemorySurface::Reserve(int width, int height) {
    if (dc_ && width <= width_ && height <= height_)
        return dc_;
    if (!dc_) {
        dc_ = CreateCompatibleDC(nullptr);
        if (!dc_)
            return nullptr;
    }
    const int w = std::max({width, width_, 1});
    const int h = std::max({height, height_, 1});
    const BITMAPINFO info = DibHeader(w, h);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    HGDIOBJ old = SelectObject(dc_, bitmap);
    if (bitmap_) {
        DeleteObject(old);
    } else {
        previous_ = old;
    }
    bitmap_ = bitmap;
    width_ = w;
    height_ = h;
    return dc_;
}

GdiPictureCache::~GdiPictureCache() {
    for (const auto& [key, bitmap] : masks_)
        DeleteObject(bitmap);
}

HBITMAP GdiPictureCache::MaskBitmap(const PixelView& picture, const KeyMask& mask) {
    const Key key{picture.top, mask.Bits(), picture.width, picture.height};
    if (const auto it = masks_.find(key); it != masks_.end())
        return it->second;
    // The mask's rows are padded to 16 bits with the leftmost pixel in the high bit: a monochrome
    // bitmap's own layout.
    HBITMAP bitmap = CreateBitmap(mask.Width(), mask.Height(), 1, 1, mask.Bits());
    if (bitmap)
        masks_.emplace(key, bitmap);
    return bitmap;
}

}  // namespace platform::win32
