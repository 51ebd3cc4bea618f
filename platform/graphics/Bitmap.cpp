#include "platform/graphics/Bitmap.h"

#include <stdexcept>

#include "platform/codecs/BmpReader.h"

void TBitmap::LoadFromBytes(platform::Bytes file) {
    image_ = platform::codecs::DecodeBmp(file);
    mask_ = {};
    key_ = 0;
}

void TBitmap::RaiseDamagedRecord(platform::codecs::RecordDamage) const {
    platform::codecs::RaiseInvalidBitmap();
}

platform::PixelView TBitmap::View() const {
    return {image_.pixels.get(), image_.width, image_.height, image_.width};
}

void TBitmap::Draw(platform::Canvas& canvas, int x, int y) {
    if (!image_.pixels)
        return;
    if (Transparent()) {
        if (mask_.Empty())
            BuildMask();
        canvas.DrawKeyed(x, y, View(), mask_);
    } else if (!mask_.Empty()) {
        // The key pixels no longer hold their colour; filling with the key first brings it back.
        canvas.FillRect({x, y, image_.width, image_.height}, key_);
        canvas.DrawKeyed(x, y, View(), mask_);
    } else {
        canvas.DrawOpaque(x, y, View());
    }
}

std::uint32_t TBitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height)
        throw std::out_of_range("TBitmap::Pixel outside the picture");
    if (!mask_.Empty() && mask_.IsKey(x, y))
        return key_;
    return image_.Pixel(x, y) & 0x00FFFFFFu;
}

// Built once: the picture never changes afterwards.
void TBitmap::BuildMask() {
    key_ = image_.Pixel(0, image_.height - 1) & 0x00FFFFFFu;
    mask_ = platform::KeyMask(image_.pixels.get(), image_.width, image_.height, image_.width, key_);
}
