/*
 * Paints into a vector of 32-bit words covering one rectangle, addressed in the same coordinates
 * as that rectangle. Colours are encoded on the way in and decoded when read back, so callers deal
 * in 0x00RRGGBB whatever the memory order. Fills and pictures are clipped to the area first, and
 * both picture operations share one copy loop, differing only in which pixels they keep.
 */
#include "platform/graphics/ImageCanvas.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace platform {

// Negative sizes become 0, which gives a canvas without pixels. The members are initialised in
// declaration order, so the area and the pixel order must stay declared before the pixels that are
// sized and encoded from them.
ImageCanvas::ImageCanvas(const Rect& area, PixelOrder order, Rgb fill)
    : area_{area.left, area.top, std::max(area.width, 0), std::max(area.height, 0)},
      order_(order),
      pixels_(static_cast<std::size_t>(area_.width) * static_cast<std::size_t>(area_.height),
              Encode(fill)) {}

std::uint32_t ImageCanvas::Encode(Rgb colour) const {
    if (order_ == PixelOrder::Xrgb32)
        return 0xFF000000u | (colour & 0x00FFFFFFu);
    // Laid out byte by byte, whatever the machine's byte order.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(colour >> 16),
                                   static_cast<std::uint8_t>(colour >> 8),
                                   static_cast<std::uint8_t>(colour), 255};
    // Colour 0x112233 gives the bytes 11 22 33 FF, which a little-endian machine holds as the word
    // 0xFF332211.
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

Rgb ImageCanvas::Pixel(int x, int y) const {
    const std::uint32_t word = pixels_[Index(x, y)];
    if (order_ == PixelOrder::Xrgb32)
        return word & 0x00FFFFFFu;
    std::uint8_t bytes[4];
    std::memcpy(bytes, &word, sizeof bytes);
    return static_cast<Rgb>(bytes[0]) << 16 | static_cast<Rgb>(bytes[1]) << 8 | bytes[2];
}

void ImageCanvas::FillRect(const Rect& area, Rgb colour) {
    const Rect r = area.intersected(area_);
    const std::uint32_t word = Encode(colour);
    for (int y = r.top; y < r.bottom(); ++y)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(Index(r.left, y)), r.width, word);
}

// Copies the picture's pixels that fall inside the area, except where `keep(column, row)` says
// the canvas keeps what it has.
template <class Keep>
void ImageCanvas::Copy(int x0, int y0, const PixelView& picture, Keep keep) {
    // The index has no bounds check, so clipping must come first. A picture placed at x = -3 on an
    // area starting at 0 begins with its own column 3.
    const Rect r = Rect{x0, y0, picture.width, picture.height}.intersected(area_);
    for (int y = r.top; y < r.bottom(); ++y) {
        std::uint32_t* row = pixels_.data() + Index(r.left, y);
        for (int x = r.left; x < r.right(); ++x, ++row) {
            if (!keep(x - x0, y - y0))
                *row = Encode(picture.At(x - x0, y - y0));
        }
    }
}

void ImageCanvas::DrawOpaque(int x, int y, const PixelView& picture) {
    Copy(x, y, picture, [](int, int) { return false; });
}

void ImageCanvas::DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) {
    // A mask of another size would be read out of its bounds.
    if (mask.Width() != picture.width || mask.Height() != picture.height)
        throw EInvalidOperation("A picture's mask does not fit the picture");
    Copy(x, y, picture, [&mask](int i, int j) { return mask.IsKey(i, j); });
}

}  // namespace platform
