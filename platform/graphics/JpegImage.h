#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codecs/DecodedImage.h"
#include "platform/graphics/Graphic.h"

// A JPEG picture. Reading keeps the compressed bytes (in place when they are built into the
// program, else a copy) and reads only the header (the size); the pixels are decoded at the first
// drawing and kept from then on. Always drawn opaque.
class TJPEGImage : public TGraphic {
public:
    void LoadFromBytes(platform::Bytes file) override;
    [[noreturn]] void RaiseDamagedRecord(platform::codecs::RecordDamage damage) const override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Draw(platform::Canvas& canvas, int x, int y) override;
    // Opaque once decoded; a picture that could not be decoded draws nothing.
    bool DrawsOpaque() const override { return IsDecoded(); }

    bool IsDecoded() const { return image_.pixels != nullptr; }
    // Decodes now if not yet done (raises "JPEG error #%d" on bad data). The decode is tried once:
    // after a failure this raises the same error again, and Draw draws nothing, so a picture that
    // fails is reported once rather than at every paint.
    void Decode();
    // The colour of pixel (x, y) as 0xRRGGBB; decodes first if needed. Raises std::out_of_range
    // outside the picture.
    std::uint32_t Pixel(int x, int y);

private:
    std::vector<std::uint8_t> copy_;  // the file, when its bytes are not the program's own
    platform::Bytes bytes_;
    int width_ = 0;
    int height_ = 0;
    platform::codecs::DecodedImage image_;
    std::string decodeError_;  // the failure of the one decode attempt, if it failed
};
