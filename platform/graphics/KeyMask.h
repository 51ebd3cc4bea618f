#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace platform {

// The mask of a keyed picture: bit 1 where the picture's pixel has exactly the key colour, 0
// everywhere else. There is no tolerance: (254, 0, 0) is not pure red.
class KeyMask {
public:
    KeyMask() = default;
    // Builds the mask of `picture` for `key` (0x00RRGGBB); the picture itself is only read.
    KeyMask(const PixelView& picture, Rgb key);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0; }
    std::size_t BytesPerRow() const { return bytesPerRow_; }
    const std::uint8_t* Bits() const { return bits_.data(); }
    const std::uint8_t* Row(int y) const {
        return bits_.data() + static_cast<std::size_t>(y) * bytesPerRow_;
    }
    bool IsKey(int x, int y) const {
        return (bits_[static_cast<std::size_t>(y) * bytesPerRow_ +
                      static_cast<std::size_t>(x) / 8] >>
                (7 - x % 8)) &
               1;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t bytesPerRow_ = 0;
    std::vector<std::uint8_t> bits_;
};

}  // namespace platform
