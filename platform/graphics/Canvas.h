#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

namespace platform {

// A colour as plain red, green and blue: 0x00RRGGBB.
using Rgb = std::uint32_t;

// Pixels as the pictures hold them: rows top-down, each `stride` 32-bit words apart, each word
// 0xAARRGGBB. Opaque pixels have alpha 0xFF. In a keyed picture (KeyMask) every left-out pixel is
// the word 0 — so a back end that draws premultiplied alpha copies exactly the other pixels — and
// its bit in the mask is 1.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // in words

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                      static_cast<std::size_t>(x)];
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
