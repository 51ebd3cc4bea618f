#include "platform/graphics/JpegImage.h"

#include <QPainter>
#include <stdexcept>

#include "platform/codecs/JpegReader.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/PixelImage.h"

void TJPEGImage::LoadFromBytes(platform::Bytes file) {
    const platform::codecs::JpegHeader header = platform::codecs::ReadJpegHeader(file);
    bytes_.assign(file.begin(), file.end());
    width_ = header.width;
    height_ = header.height;
    image_ = QImage();
    decodeError_.clear();
}

void TJPEGImage::RaiseDamagedRecord(platform::codecs::RecordDamage damage) const {
    platform::codecs::RaiseDamagedJpegRecord(damage);
}

void TJPEGImage::Decode() {
    if (!image_.isNull() || bytes_.empty())
        return;
    // The decode is tried once: a picture that fails would otherwise fail again at every paint,
    // and each failure would open another error box over the window that is repainting.
    if (!decodeError_.empty())
        throw EJPEG(decodeError_);
    try {
        image_ = platform::AdoptPixels(platform::codecs::DecodeJpeg(bytes_));
    } catch (const EJPEG& error) {
        decodeError_ = error.Message();
        throw;
    }
}

void TJPEGImage::Draw(QPainter& canvas, int x, int y) {
    if (bytes_.empty())
        return;
    if (image_.isNull()) {
        // A picture whose decode has failed draws nothing; the failure was raised at its first
        // drawing.
        if (!decodeError_.empty())
            return;
        Decode();
    }
    const platform::ExactDrawing exact(canvas);
    canvas.drawImage(QPoint(x, y), image_);
}

std::uint32_t TJPEGImage::Pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("TJPEGImage::Pixel outside the picture");
    }
    Decode();
    return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x] & 0x00FFFFFF;
}
