#include "platform/win32/GdiCanvas.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/KeyMask.h"

namespace platform::win32 {
namespace {

COLORREF ToColorRef(Rgb colour) {
    return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// The picture's rows as they lie, which for both formats is a DIB's layout: rows padded to four
// bytes, top-down or, with a negative stride, bottom-up (the DIB then starts at its bottom row).
void CopyPixels(HDC dc, int x, int y, const PixelView& picture) {
    const int bits = picture.format == PixelFormat::Bgr24 ? 24 : 32;
    const std::ptrdiff_t rowBytes = (std::ptrdiff_t{picture.width} * bits + 31) / 32 * 4;
    if (picture.stride != rowBytes && picture.stride != -rowBytes)
        throw EInvalidOperation("A picture's rows are not laid out as a device-independent bitmap");
    const bool bottomUp = picture.stride < 0;
    BITMAPINFO info = DibHeader(picture.width, picture.height);
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    if (bottomUp)
        info.bmiHeader.biHeight = picture.height;
    const std::uint8_t* first = bottomUp ? picture.Row(picture.height - 1) : picture.top;
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(picture.width),
                      static_cast<DWORD>(picture.height), 0, 0, 0,
                      static_cast<UINT>(picture.height), first, &info, DIB_RGB_COLORS);
}

}  // namespace

void GdiCanvas::FillRect(const Rect& area, Rgb colour) {
    if (area.isEmpty())
        return;
    // The context's own brush takes any colour, so a fill creates no brush.
    SetDCBrushColor(dc_, ToColorRef(colour));
    const RECT r{area.left, area.top, area.right(), area.bottom()};
    ::FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::DrawOpaque(int x, int y, const PixelView& picture) {
    if (picture.width <= 0 || picture.height <= 0)
        return;
    CopyPixels(dc_, x, y, picture);
}

void GdiCanvas::DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) {
    if (picture.width <= 0 || picture.height <= 0)
        return;
    if (mask.Width() != picture.width || mask.Height() != picture.height)
        throw EInvalidOperation("A picture's mask does not fit the picture");
    HRGN drawn = pictures_.DrawnRegion(picture, mask);
    if (!drawn)
        throw Exception("Out of system resources");
    // One copy of the rows, clipped to the pixels that are not of the key colour: what is left
    // out keeps the destination. A clip region is in device pixels, and the context's own clip
    // still holds inside it.
    POINT corner{x, y};
    LPtoDP(dc_, &corner, 1);
    const int saved = SaveDC(dc_);
    OffsetRgn(drawn, corner.x, corner.y);
    ExtSelectClipRgn(dc_, drawn, RGN_AND);
    OffsetRgn(drawn, -corner.x, -corner.y);
    CopyPixels(dc_, x, y, picture);
    RestoreDC(dc_, saved);
}

template <typename Draw>
void SplitGdiCanvas::OnEach(const Rect& drawn, Draw draw) {
    const Rect seen = drawn.intersected(windowArea_);
    if (!seen.isEmpty() && !buffered_.contains(seen))
        draw(window_, 0, 0);
    if (drawn.intersects(buffered_))
        draw(buffer_, -buffered_.left, -buffered_.top);
}

void SplitGdiCanvas::FillRect(const Rect& area, Rgb colour) {
    OnEach(area, [&](GdiCanvas& canvas, int dx, int dy) {
        canvas.FillRect(area.translated(dx, dy), colour);
    });
}

void SplitGdiCanvas::DrawOpaque(int x, int y, const PixelView& picture) {
    OnEach(Rect{x, y, picture.width, picture.height},
           [&](GdiCanvas& canvas, int dx, int dy) { canvas.DrawOpaque(x + dx, y + dy, picture); });
}

void SplitGdiCanvas::DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) {
    OnEach(Rect{x, y, picture.width, picture.height}, [&](GdiCanvas& canvas, int dx, int dy) {
        canvas.DrawKeyed(x + dx, y + dy, picture, mask);
    });
}

}  // namespace platform::win32
