#include "platform/qt/QtPictureScratch.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CIPHERDISK_SSSE3 1
#endif

namespace platform::qt {
namespace {

// Rows a band holds when the window is drawn one to one: small enough to stay in the cache
// between converting and copying.
constexpr int kBandRows = 32;

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Four pixels of three bytes each (blue, green, red) from three 32-bit loads: on a little-endian
// machine a pixel's bytes are the low three bytes of a word.
inline void ConvertFour(const std::uint8_t* bgr, std::uint32_t* out) {
    std::uint32_t w[3];
    std::memcpy(w, bgr, sizeof w);
    out[0] = kOpaque | (w[0] & 0xFFFFFFu);
    out[1] = kOpaque | w[0] >> 24 | (w[1] & 0xFFFFu) << 8;
    out[2] = kOpaque | w[1] >> 16 | (w[2] & 0xFFu) << 16;
    out[3] = kOpaque | w[2] >> 8;
}

bool IsKey(const std::uint8_t* maskRow, int x) {
    return maskRow && (maskRow[x / 8] >> (7 - x % 8)) & 1;
}

// Clears the key pixels among the eight that share the mask byte `bits`.
inline void ClearKeys(std::uint8_t bits, std::uint32_t* out) {
    if (bits == 0xFF) {
        std::fill_n(out, 8, 0u);
        return;
    }
    for (int i = 0; i < 8; ++i)
        out[i] &= ((bits >> (7 - i)) & 1u) - 1u;
}

#ifdef CIPHERDISK_SSSE3
// Sixteen pixels from 48 bytes with one byte shuffle each four: most of the cost of drawing a
// bitmap is this conversion, and the shuffle does it four times faster than word arithmetic.
// Sixteen key pixels in a row, as in a picture's corners, are not converted at all. Returns how
// many pixels it did.
__attribute__((target("ssse3"))) int ConvertSixteens(const std::uint8_t* bgr,
                                                     const std::uint8_t* maskRow,
                                                     std::uint32_t* out, int width) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    int x = 0;
    for (; x + 16 <= width; x += 16, bgr += 48, out += 16) {
        const std::uint8_t left = maskRow ? maskRow[x / 8] : 0;
        const std::uint8_t right = maskRow ? maskRow[x / 8 + 1] : 0;
        auto* o = reinterpret_cast<__m128i*>(out);
        if ((left & right) == 0xFF) {
            const __m128i none = _mm_setzero_si128();
            for (int i = 0; i < 4; ++i)
                _mm_storeu_si128(o + i, none);
            continue;
        }
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 32));
        _mm_storeu_si128(o, _mm_or_si128(_mm_shuffle_epi8(a, spread), opaque));
        _mm_storeu_si128(o + 1,
                         _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread), opaque));
        _mm_storeu_si128(o + 2,
                         _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread), opaque));
        _mm_storeu_si128(o + 3,
                         _mm_or_si128(_mm_shuffle_epi8(_mm_srli_si128(c, 4), spread), opaque));
        if (left)
            ClearKeys(left, out);
        if (right)
            ClearKeys(right, out + 8);
    }
    return x;
}

bool HasShuffle() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

// One row of a 24-bit picture as premultiplied words, key pixels as 0. Eight pixels share a mask
// byte, so a byte of all ones or all zeros settles eight pixels at once.
void ConvertBgrRow(const std::uint8_t* bgr, const std::uint8_t* maskRow, std::uint32_t* out,
                   int width) {
    int x = 0;
#ifdef CIPHERDISK_SSSE3
    if (HasShuffle()) {
        x = ConvertSixteens(bgr, maskRow, out, width);
        bgr += std::ptrdiff_t{x} * 3;
        out += x;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 8 <= width; x += 8, bgr += 24, out += 8) {
            const std::uint8_t bits = maskRow ? maskRow[x / 8] : 0;
            if (bits == 0xFF) {
                std::fill_n(out, 8, 0u);
                continue;
            }
            ConvertFour(bgr, out);
            ConvertFour(bgr + 12, out + 4);
            if (bits)
                ClearKeys(bits, out);
        }
    }
    for (; x < width; ++x, bgr += 3, ++out) {
        *out = IsKey(maskRow, x) ? 0
                                 : kOpaque | std::uint32_t{bgr[2]} << 16 |
                                       std::uint32_t{bgr[1]} << 8 | std::uint32_t{bgr[0]};
    }
}

void ConvertRow(const PixelView& picture, const KeyMask* mask, int y, std::uint32_t* out) {
    const std::uint8_t* maskRow = mask ? mask->Row(y) : nullptr;
    if (picture.format == PixelFormat::Bgr24) {
        ConvertBgrRow(picture.Row(y), maskRow, out, picture.width);
        return;
    }
    for (int x = 0; x < picture.width; ++x)
        out[x] = IsKey(maskRow, x) ? 0 : kOpaque | picture.At(x, y);
}

}  // namespace

void PictureScratch::Draw(QPainter& painter, int x, int y, const PixelView& picture,
                          const KeyMask* mask) {
    if (picture.width <= 0 || picture.height <= 0)
        return;
    // A 32-bit picture drawn whole is copied as it lies, through a view kept until another
    // picture comes.
    if (!mask && picture.format == PixelFormat::Xrgb32 && picture.stride > 0) {
        if (view_.constBits() != picture.top || view_.width() != picture.width ||
            view_.height() != picture.height || view_.bytesPerLine() != picture.stride) {
            view_ = QImage(picture.top, picture.width, picture.height, picture.stride,
                           QImage::Format_RGB32);
        }
        painter.drawImage(QPoint(x, y), view_);
        return;
    }
    DrawInBands(painter, x, y, picture, mask);
}

void PictureScratch::DrawInBands(QPainter& painter, int x, int y, const PixelView& picture,
                                 const KeyMask* mask) {
    // Scaled to the screen, each band would be sampled on its own; one band of the whole picture
    // is sampled exactly as the picture itself would be.
    const bool oneToOne = painter.deviceTransform().type() <= QTransform::TxTranslate;
    const int rows = oneToOne ? std::min(kBandRows, picture.height) : picture.height;
    if (bandWidth_ < picture.width || bandRows_ < rows) {
        bandWidth_ = std::max(bandWidth_, picture.width);
        bandRows_ = std::max(bandRows_, rows);
        band_ = QImage();
        bandPixels_.assign(
            static_cast<std::size_t>(bandWidth_) * static_cast<std::size_t>(bandRows_), 0);
        band_ = QImage(reinterpret_cast<uchar*>(bandPixels_.data()), bandWidth_, bandRows_,
                       qsizetype{bandWidth_} * 4, QImage::Format_ARGB32_Premultiplied);
    }
    // The rows are read in the order they lie in memory, which for a bitmap stored bottom-up is
    // from its last row to its first, band by band: a picture shown anew at each step is not in
    // the cache, and the processor's prefetcher streams only memory read upwards.
    const std::size_t words = static_cast<std::size_t>(bandWidth_);
    const bool bottomUp = picture.stride < 0;
    const int bands = (picture.height + rows - 1) / rows;
    for (int b = 0; b < bands; ++b) {
        const int top = (bottomUp ? bands - 1 - b : b) * rows;
        const int count = std::min(rows, picture.height - top);
        for (int i = 0; i < count; ++i) {
            const int j = bottomUp ? count - 1 - i : i;
            ConvertRow(picture, mask, top + j,
                       bandPixels_.data() + static_cast<std::size_t>(j) * words);
        }
        painter.drawImage(QPoint(x, y + top), band_, QRect(0, 0, picture.width, count));
    }
}

}  // namespace platform::qt
