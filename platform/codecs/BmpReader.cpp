#include "platform/codecs/BmpReader.h"

#include "platform/codecs/DecodedImage.h"
#include "platform/core/Exceptions.h"

namespace platform::codecs {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kMinInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;

}  // namespace

void RaiseInvalidBitmap() {
    throw EInvalidGraphic("Bitmap image is not valid");
}

BmpRows ReadBmp(Bytes file) {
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

    // Only 3 × width bytes of each row are pixels: the fill up to the row's 4-byte boundary
    // carries no meaning, whatever it holds.
    const std::uint8_t* const first = file.data() + pixelOffset;
    const auto stride = static_cast<std::ptrdiff_t>(rowBytes);
    BmpRows rows;
    rows.width = width;
    rows.height = static_cast<int>(height);
    rows.top = bottomUp ? first + (rows.height - 1) * stride : first;
    rows.stride = bottomUp ? -stride : stride;
    return rows;
}

}  // namespace platform::codecs
