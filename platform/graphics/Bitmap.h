#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Graphic.h"
#include "platform/graphics/KeyMask.h"

// A 24-bit uncompressed BMP. Reading checks the file and keeps its rows where they are: nothing is
// decoded, and drawing copies straight from the stored rows. Bytes built into the program are
// used in place; any others are copied once, whole.
//
// With Transparent on, the key colour is the bottom-left pixel's, taken at the first drawing,
// when the mask is built; exactly the pixels of that colour are left out, with no tolerance and
// no blending.
class TBitmap : public TGraphic {
public:
    void LoadFromBytes(platform::Bytes file) override;
    [[noreturn]] void RaiseDamagedRecord(platform::codecs::RecordDamage damage) const override;
    int Width() const override { return rows_.width; }
    int Height() const override { return rows_.height; }
    void Draw(platform::Canvas& canvas, int x, int y) override;

    // The colour of pixel (x, y) as 0xRRGGBB, as read from the file. Raises std::out_of_range
    // outside the picture.
    std::uint32_t Pixel(int x, int y) const;
    // The pixels where they lie: the file's own rows.
    const platform::PixelView& Rows() const { return rows_; }
    // True once the first transparent drawing has taken the key colour and built the mask.
    bool HasMask() const { return !mask_.Empty(); }
    const platform::KeyMask& Mask() const { return mask_; }
    // The key colour as 0xRRGGBB; meaningful once HasMask().
    std::uint32_t TransparentColor() const { return key_; }

private:
    void BuildMask();
    // The rows are first read at the first drawing; until then they may still be on their way
    // (platform::ProgramBytesArrived), and a drawing before they arrive draws nothing.
    bool RowsArrived();

    std::vector<std::uint8_t> copy_;  // the file, when its bytes are not the program's own
    platform::Bytes file_;
    bool rowsArrived_ = false;
    platform::PixelView rows_;
    platform::KeyMask mask_;
    std::uint32_t key_ = 0;
};
