#include "platform/codecs/BmpReader.h"

#include <bit>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace platform::codecs {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kMinInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;

// Blue, green, red bytes to 0xFFRRGGBB words. On a little-endian machine the three bytes of a
// pixel are the low three bytes of the word, so four pixels come from three 32-bit loads; this is
// most of the cost of loading a bitmap.
void convertRow(const std::uint8_t* bgr, std::uint32_t* out, int width) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 4 <= width; x += 4, bgr += 12, out += 4) {
            std::uint32_t w[3];
            std::memcpy(w, bgr, sizeof w);
            out[0] = 0xFF000000u | (w[0] & 0xFFFFFFu);
            out[1] = 0xFF000000u | w[0] >> 24 | (w[1] & 0xFFFFu) << 8;
            out[2] = 0xFF000000u | w[1] >> 16 | (w[2] & 0xFFu) << 16;
            out[3] = 0xFF000000u | w[2] >> 8;
        }
    }
    for (; x < width; ++x, bgr += 3) {
        *out++ = 0xFF000000u | std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 |
                 std::uint32_t{bgr[0]};
    }
}

}  // namespace

void RaiseInvalidBitmap() {
    throw EInvalidGraphic("Bitmap image is not valid");
}

DecodedImage DecodeBmp(Bytes file) {
    ByteReader in(file);
    const std::string_view signature = in.text(2);
    // The stored file length is not consulted: writers disagree on it, and the pixel rows are
    // checked against the real size of the file image below.
    in.u32le();
    in.u16le();
    in.u16le();
    const std::uint32_t pixelOffset = in.u32le();
    const std::uint32_t infoSize = in.u32le();
    const std::int32_t width = in.i32le();
    const std::int32_t storedHeight = in.i32le();
    const std::uint16_t planes = in.u16le();
    const std::uint16_t bitsPerPixel = in.u16le();
    const std::uint32_t compression = in.u32le();
    if (!in.ok() || signature != "BM")
        RaiseInvalidBitmap();
    if (planes != 1 || bitsPerPixel != 24 || compression != kUncompressed)
        RaiseInvalidBitmap();
    // The 12-byte core header has 16-bit sizes and is not read; larger headers extend the
    // 40-byte one and start with the same fields.
    if (infoSize < kMinInfoHeaderSize || infoSize > file.size() - kFileHeaderSize) {
        RaiseInvalidBitmap();
    }

    // A negative height stores the rows top-down. Widened first, so the lowest height negates.
    const bool bottomUp = storedHeight > 0;
    const std::int64_t height = bottomUp ? std::int64_t{storedHeight} : -std::int64_t{storedHeight};
    if (!SizeWithinLimits(width, height))
        RaiseInvalidBitmap();

    const std::uint64_t rowBytes = (std::uint64_t(width) * 3 + 3) / 4 * 4;
    if (pixelOffset < kFileHeaderSize + infoSize || pixelOffset > file.size() ||
        rowBytes * std::uint64_t(height) > file.size() - pixelOffset) {
        RaiseInvalidBitmap();
    }

    DecodedImage image;
    image.width = width;
    image.height = static_cast<int>(height);
    image.pixels = AllocatePixels(image.width, image.height);
    const std::uint8_t* const rows = file.data() + pixelOffset;
    for (int y = 0; y < image.height; ++y) {
        const std::size_t stored = bottomUp ? std::size_t(image.height - 1 - y) : std::size_t(y);
        // Only 3 × width bytes of each row are read: the fill up to the row's 4-byte boundary
        // carries no meaning, whatever it holds.
        convertRow(rows + stored * rowBytes, image.pixels.get() + std::size_t(y) * image.width,
                   image.width);
    }
    return image;
}

}  // namespace platform::codecs
