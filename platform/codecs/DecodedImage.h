#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::codecs {

// Sizes beyond these are refused before anything is allocated. No picture of the program comes
// near them; they keep a damaged header from asking for gigabytes.
inline constexpr std::int64_t kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{64} * 1024 * 1024;

constexpr bool SizeWithinLimits(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// Releases a pixel buffer of a DecodedImage. Its signature is that of QImage's cleanup function,
// so a QImage can adopt the buffer as it is.
void FreePixels(void* pixels) noexcept;

struct PixelsDeleter {
    void operator()(std::uint32_t* pixels) const noexcept { FreePixels(pixels); }
};
using PixelBuffer = std::unique_ptr<std::uint32_t[], PixelsDeleter>;

// A buffer for `count` pixels, or null when there is no memory for it; FreePixels releases it.
std::uint32_t* TryAllocatePixels(std::size_t count) noexcept;

// A buffer for width × height pixels, which must be within the limits; raises std::bad_alloc.
PixelBuffer AllocatePixels(int width, int height);

// Decoded pixels: the rows top-down, each row `width` 32-bit words 0xFFRRGGBB with no gap between
// rows. This is QImage's Format_RGB32 layout, so the buffer can be handed over without a copy.
struct DecodedImage {
    int width = 0;
    int height = 0;
    PixelBuffer pixels;

    std::uint32_t Pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

}  // namespace platform::codecs
