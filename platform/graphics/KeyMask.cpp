#include "platform/graphics/KeyMask.h"

namespace platform {
namespace {

// One row's bits, eight pixels to a byte, the first pixel in the high bit.
template <class IsKey>
void MarkRow(int width, std::uint8_t* bits, IsKey isKey) {
    for (int x = 0; x < width; x += 8) {
        const int end = x + 8 < width ? x + 8 : width;
        unsigned byte = 0;
        for (int i = x; i < end; ++i)
            byte |= static_cast<unsigned>(isKey(i)) << (7 - (i - x));
        bits[x / 8] = static_cast<std::uint8_t>(byte);
    }
}

}  // namespace

KeyMask::KeyMask(const PixelView& picture, Rgb key)
    : width_(picture.width),
      height_(picture.height),
      bytesPerRow_((static_cast<std::size_t>(picture.width) + 15) / 16 * 2),
      bits_(bytesPerRow_ * static_cast<std::size_t>(picture.height)) {
    const std::uint8_t blue = key & 0xFF, green = (key >> 8) & 0xFF, red = (key >> 16) & 0xFF;
    // Rows in the order they lie in memory, which for a bitmap stored bottom-up is last to first.
    for (int i = 0; i < height_; ++i) {
        const int y = picture.stride < 0 ? height_ - 1 - i : i;
        std::uint8_t* bits = bits_.data() + static_cast<std::size_t>(y) * bytesPerRow_;
        if (picture.format == PixelFormat::Bgr24) {
            const std::uint8_t* row = picture.Row(y);
            MarkRow(width_, bits, [&](int x) {
                const std::uint8_t* p = row + std::ptrdiff_t{x} * 3;
                return p[0] == blue && p[1] == green && p[2] == red;
            });
        } else {
            MarkRow(width_, bits, [&](int x) { return picture.At(x, y) == key; });
        }
    }
}

}  // namespace platform
