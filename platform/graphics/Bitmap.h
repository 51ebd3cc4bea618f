#pragma once

#include <QImage>
#include <cstdint>

#include "platform/graphics/Graphic.h"

// A 24-bit uncompressed BMP, decoded whole when it is read.
//
// With Transparent on, the key colour is the bottom-left pixel's, taken at the first drawing;
// exactly the pixels of that colour are left out, with no tolerance and no blending.
class TBitmap : public TGraphic {
public:
    void LoadFromBytes(platform::Bytes file) override;
    void RaiseDamagedRecord(platform::codecs::RecordDamage damage) const override;
    int Width() const override;
    int Height() const override;
    void Draw(QPainter& canvas, int x, int y) override;

    // The colour of pixel (x, y) as 0xRRGGBB, as read from the file; also for a key pixel once
    // the mask is built. Raises std::out_of_range outside the picture.
    std::uint32_t Pixel(int x, int y) const;
    // True once the first transparent drawing has taken the key colour and built the mask.
    bool HasMask() const { return masked_; }
    // The key colour as 0xRRGGBB; meaningful once HasMask().
    std::uint32_t TransparentColor() const { return key_; }

private:
    void buildMask();

    QImage image_;
    bool masked_ = false;
    std::uint32_t key_ = 0;
};
