#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/Geometry.h"

namespace platform {

// A colour as plain red, green and blue: 0x00RRGGBB.
using Rgb = std::uint32_t;

// How a picture's pixels are laid out in memory.
enum class PixelFormat {
    // 32-bit words 0x??RRGGBB in the machine's order (the top byte carries nothing): a decoded
    // JPEG.
    Xrgb32,
    // Three bytes a pixel, blue, green, red, as a BMP file stores them: a bitmap, drawn straight
    // from its stored rows.
    Bgr24,
};

// A picture's pixels where they lie; the view owns nothing. Rows run from `top`, each `stride`
// bytes below the one before: negative for rows stored bottom-up, as most BMP files store them.
struct PixelView {
    const std::uint8_t* top = nullptr;  // the first byte of the top row
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    PixelFormat format = PixelFormat::Xrgb32;

    const std::uint8_t* Row(int y) const { return top + std::ptrdiff_t{y} * stride; }
    // The colour of pixel (x, y) as 0x00RRGGBB.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = Row(y);
        if (format == PixelFormat::Bgr24) {
            p += std::ptrdiff_t{x} * 3;
            return Rgb{p[2]} << 16 | Rgb{p[1]} << 8 | p[0];
        }
        std::uint32_t word;
        std::memcpy(&word, p + std::ptrdiff_t{x} * 4, sizeof word);
        return word & 0x00FFFFFFu;
    }
};

// One bit a pixel, rows top-down; each row starts on a 16-bit boundary (as monochrome bitmaps
// of the window systems want it). The most significant bit of a byte is its leftmost pixel.
class KeyMask;

// What a control paints on. The back ends draw onto their windows; ImageCanvas draws into memory
// with the same rules. Every operation copies pixels exactly: no blending, no scaling, no
// smoothing, whatever the screen's scale.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void FillRect(const Rect& area, Rgb colour) = 0;
    // Copies every pixel of the picture with its top-left corner at (x, y).
    virtual void DrawOpaque(int x, int y, const PixelView& picture) = 0;
    // Copies the pixels whose mask bit is 0; where it is 1 the canvas keeps what it had.
    virtual void DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) = 0;
};

}  // namespace platform
