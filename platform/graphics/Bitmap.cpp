#include "platform/graphics/Bitmap.h"

#include <QPainter>
#include <stdexcept>

#include "platform/codecs/BmpReader.h"
#include "platform/graphics/PixelImage.h"

namespace {

constexpr std::uint32_t kColourBits = 0x00FFFFFF;

}  // namespace

void TBitmap::LoadFromBytes(platform::Bytes file) {
    image_ = platform::AdoptPixels(platform::codecs::DecodeBmp(file));
    masked_ = false;
    key_ = 0;
}

void TBitmap::RaiseDamagedRecord(platform::codecs::RecordDamage) const {
    platform::codecs::RaiseInvalidBitmap();
}

int TBitmap::Width() const {
    return image_.width();
}

int TBitmap::Height() const {
    return image_.height();
}

void TBitmap::Draw(QPainter& canvas, int x, int y) {
    if (image_.isNull())
        return;
    const platform::ExactDrawing exact(canvas);
    if (Transparent()) {
        if (!masked_)
            buildMask();
    } else if (masked_) {
        // The key pixels now hold alpha 0; filling with the key first brings them back.
        canvas.fillRect(QRect(x, y, image_.width(), image_.height()), QColor::fromRgb(key_));
    }
    canvas.drawImage(QPoint(x, y), image_);
}

std::uint32_t TBitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) {
        throw std::out_of_range("TBitmap::Pixel outside the picture");
    }
    const QRgb word = reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
    if (masked_ && qAlpha(word) == 0)
        return key_;
    return word & kColourBits;
}

// The key pixels become fully transparent in place and the image is then read as premultiplied:
// every pixel has alpha 0 or 255, so an unscaled drawImage copies exactly the other pixels and
// blends nothing. Built once; the picture never changes afterwards.
void TBitmap::buildMask() {
    const int width = image_.width();
    const int height = image_.height();
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    key_ = reinterpret_cast<const QRgb*>(bits + (height - 1) * stride)[0] & kColourBits;
    for (int row = 0; row < height; ++row) {
        QRgb* pixel = reinterpret_cast<QRgb*>(bits + row * stride);
        for (int column = 0; column < width; ++column) {
            if ((pixel[column] & kColourBits) == key_)
                pixel[column] = 0;
        }
    }
    image_.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    masked_ = true;
}
