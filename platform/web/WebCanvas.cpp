/*
 * Fills rectangles and copies pictures into a gapless block of RGBA bytes covering one area.
 * Coordinates share the area's own origin, so each drawing is clipped to the area before At turns
 * a point into an address. Both picture calls run the same loop and differ only in which pixels it
 * skips.
 */
#include "platform/web/WebCanvas.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/graphics/KeyMask.h"

namespace platform::web {

// A negative width or height counts as 0. The bytes start at zero, so undrawn pixels stay fully
// transparent.
WebCanvas::WebCanvas(const Rect& area)
    : area_(area),
      bytes_(static_cast<std::size_t>(std::max(area.width, 0)) *
             static_cast<std::size_t>(std::max(area.height, 0)) * 4) {}

void WebCanvas::FillRect(const Rect& area, Rgb colour) {
    const Rect r = area.intersected(area_);
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(colour >> 16),
                                   static_cast<std::uint8_t>(colour >> 8),
                                   static_cast<std::uint8_t>(colour), 255};
    for (int y = r.top; y < r.bottom(); ++y) {
        std::uint8_t* p = At(r.left, y);
        for (int x = 0; x < r.width; ++x, p += 4)
            std::copy(pixel, pixel + 4, p);
    }
}

// Copies the picture's pixels that fall inside the area, except where `keep(column, row)` says
// the canvas keeps what it has.
template <class Keep>
void WebCanvas::Copy(int x, int y, const PixelView& picture, Keep keep) {
    // At checks no bounds, so this clipping keeps the writes inside bytes_.
    const Rect r = Rect{x, y, picture.width, picture.height}.intersected(area_);
    for (int row = r.top; row < r.bottom(); ++row) {
        const int py = row - y;
        std::uint8_t* p = At(r.left, row);
        for (int column = r.left; column < r.right(); ++column, p += 4) {
            // With x = -3 and the area's left at 0, the first column reads picture column 3.
            const int px = column - x;
            if (keep(px, py))
                continue;
            const Rgb colour = picture.At(px, py);
            p[0] = static_cast<std::uint8_t>(colour >> 16);
            p[1] = static_cast<std::uint8_t>(colour >> 8);
            p[2] = static_cast<std::uint8_t>(colour);
            p[3] = 255;
        }
    }
}

void WebCanvas::DrawOpaque(int x, int y, const PixelView& picture) {
    Copy(x, y, picture, [](int, int) { return false; });
}

void WebCanvas::DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) {
    // The mask is asked with picture coordinates, so sizes must match; a mismatch throws before
    // any pixel changes.
    if (mask.Width() != picture.width || mask.Height() != picture.height)
        throw EInvalidOperation("A picture's mask does not fit the picture");
    Copy(x, y, picture, [&mask](int px, int py) { return mask.IsKey(px, py); });
}

}  // namespace platform::web
