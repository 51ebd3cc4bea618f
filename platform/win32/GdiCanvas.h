#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/win32/GdiSurfaces.h"
#include "platform/win32/WinApi.h"

namespace platform::win32 {

// A canvas over a GDI device context. Every operation copies pixels exactly: a solid fill, a
// DIB copy, and a DIB copy clipped to the pixels not of the key colour, which leaves the key
// pixels' destination alone.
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

// One paint drawn into two places: the window, where it is seen at once, and an off-screen buffer
// that holds `buffered` (in window coordinates; the buffer's origin is its top-left corner).
// Each drawing goes to whichever of them it meets; the window's DC must already be clipped to
// leave `buffered` out, and the buffer is copied to the window after the paint.
class SplitGdiCanvas : public Canvas {
public:
    SplitGdiCanvas(HDC window, const Rect& windowArea, HDC buffer, const Rect& buffered,
                   GdiPictureCache& pictures)
        : window_(window, pictures),
          buffer_(buffer, pictures),
          windowArea_(windowArea),
          buffered_(buffered) {}

    void FillRect(const Rect& area, Rgb colour) override;
    void DrawOpaque(int x, int y, const PixelView& picture) override;
    void DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) override;

private:
    // Both canvases that `drawn` meets.
    template <typename Draw>
    void OnEach(const Rect& drawn, Draw draw);

    GdiCanvas window_;
    GdiCanvas buffer_;
    Rect windowArea_;
    Rect buffered_;
};

}  // namespace platform::win32
