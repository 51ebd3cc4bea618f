#include "platform/graphics/KeyMask.h"

namespace platform {

KeyMask::KeyMask(std::uint32_t* pixels, int width, int height, int stride, Rgb key)
    : width_(width),
      height_(height),
      bytesPerRow_((static_cast<std::size_t>(width) + 15) / 16 * 2),
      bits_(bytesPerRow_ * static_cast<std::size_t>(height)) {
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row =
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        std::uint8_t* bits = bits_.data() + static_cast<std::size_t>(y) * bytesPerRow_;
        for (int x = 0; x < width; ++x) {
            if ((row[x] & 0x00FFFFFFu) == key) {
                row[x] = 0;
                bits[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
    }
}

}  // namespace platform
