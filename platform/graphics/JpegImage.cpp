/*
 * Holds a JPEG in compressed form until its pixels are wanted. Loading takes the size from the
 * header and drops any earlier pixels or error. Drawing and reading a pixel both go through the
 * decode, whose image or error text then stands until the next load.
 */
#include "platform/graphics/JpegImage.h"

#include <stdexcept>
#include <utility>

#include "platform/codecs/JpegReader.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Resources.h"
#include "platform/graphics/PicturesAhead.h"

void TJPEGImage::LoadFromBytes(platform::Bytes file) {
    // Read before any member changes, so a header that raises leaves the earlier picture in place.
    const platform::codecs::JpegHeader header = platform::codecs::ReadJpegHeader(file);
    if (platform::LastsForTheProgram(file)) {
        copy_.clear();
        bytes_ = file;
    } else {
        copy_.assign(file.begin(), file.end());
        bytes_ = copy_;
    }
    width_ = header.width;
    height_ = header.height;
    image_ = {};
    decodeError_.clear();
}

void TJPEGImage::RaiseDamagedRecord(platform::codecs::RecordDamage damage) const {
    platform::codecs::RaiseDamagedJpegRecord(damage);
}

void TJPEGImage::Decode() {
    if (IsDecoded() || bytes_.empty())
        return;
    if (!decodeError_.empty())
        throw EJPEG(decodeError_);
    // The one decode reads the compressed bytes for the last time.
    const platform::ReleasePagesAfterUse release(bytes_);
    try {
        // Decoded ahead, the pixels or the failure are handed over here, where the decode in
        // place would have given them.
        if (auto ahead = platform::PicturesAhead::TakeJpeg(bytes_))
            image_ = std::move(*ahead);
        else
            image_ = platform::codecs::DecodeJpeg(bytes_);
    } catch (const EJPEG& error) {
        // Only an EJPEG is remembered; after any other exception the text stays empty and the next
        // call tries again.
        decodeError_ = error.Message();
        throw;
    }
}

void TJPEGImage::Draw(platform::Canvas& canvas, int x, int y) {
    // The drawing that first meets the failure still raises it from the decode below; later ones
    // stop here.
    if (bytes_.empty() || !decodeError_.empty())
        return;
    Decode();
    // Each pixel is a 4-byte word, so a picture 100 pixels wide has a stride of 400 bytes.
    canvas.DrawOpaque(
        x, y,
        {reinterpret_cast<const std::uint8_t*>(image_.pixels.get()), image_.width, image_.height,
         std::ptrdiff_t{image_.width} * 4, platform::PixelFormat::Xrgb32});
}

std::uint32_t TJPEGImage::Pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("TJPEGImage::Pixel outside the picture");
    Decode();
    return image_.Pixel(x, y) & 0x00FFFFFFu;
}
