#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/win32/GdiSurfaces.h"
#include "platform/win32/WinApi.h"

namespace platform::win32 {

// A canvas over a GDI device context. Every operation copies pixels exactly: a solid fill, a
// DIB copy, and a copy through a one-bit mask that leaves the key pixels' destination alone.
class GdiCanvas : public Canvas {
public:
    GdiCanvas(HDC dc, GdiPictureCache& pictures) : dc_(dc), pictures_(pictures) {}

    void FillRect(const Rect& area, Rgb colour) override;
    void DrawOpaque(int x, int y, const PixelView& picture) override;
    void DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) override;

private:
    HDC dc_;
    GdiPictureCache& pictures_;
};

}  // namespace platform::win32
