#include "platform/qt/QtPictureScratch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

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

// One row of a 24-bit picture as premultiplied words, key pixels as 0. Eight pixels share a mask
// byte, so a byte of all ones or all zeros settles eight pixels at once.
void ConvertBgrRow(const std::uint8_t* bgr, const std::uint8_t* maskRow, std::uint32_t* out,
                   int width) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 8 <= width; x += 8, bgr += 24, out += 8) {
            const std::uint8_t bits = maskRow ? maskRow[x / 8] : 0;
            if (bits == 0xFF) {
                std::fill_n(out, 8, 0u);
                continue;
            }
            ConvertFour(bgr, out);
            ConvertFour(bgr + 12, out + 4);
            for (int i = 0; bits && i < 8; ++i) {
                if (bits & (0x80u >> i))
                    out[i] = 0;
            }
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
    if (band_.width() < picture.width || band_.height() < rows) {
        band_ = QImage(std::max(band_.width(), picture.width), std::max(band_.height(), rows),
                       QImage::Format_ARGB32_Premultiplied);
        if (band_.isNull())
            throw std::bad_alloc();
    }
    for (int top = 0; top < picture.height; top += rows) {
        const int count = std::min(rows, picture.height - top);
        for (int j = 0; j < count; ++j)
            ConvertRow(picture, mask, top + j, reinterpret_cast<std::uint32_t*>(band_.scanLine(j)));
        painter.drawImage(QPoint(x, y + top), band_, QRect(0, 0, picture.width, count));
    }
}

}  // namespace platform::qt
