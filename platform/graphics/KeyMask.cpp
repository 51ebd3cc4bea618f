#include "platform/graphics/KeyMask.h"

namespace platform {

KeyMask::KeyMask(const PixelView& picture, Rgb key)
    : width_(picture.width),
      height_(picture.height),
      bytesPerRow_((static_cast<std::size_t>(picture.width) + 15) / 16 * 2),
      bits_(bytesPerRow_ * static_cast<std::size_t>(picture.height)) {
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* bits = bits_.data() + static_cast<std::size_t>(y) * bytesPerRow_;
        for (int x = 0; x < width_; ++x) {
            if (picture.At(x, y) == key)
                bits[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
}

}  // namespace platform
