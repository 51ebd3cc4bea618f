#pragma once

#include "platform/codecs/PictureRecord.h"
#include "platform/core/ByteReader.h"
#include "platform/graphics/Canvas.h"

// A picture of one format. A picture record's type name chooses the class (TPicture); the class
// then reads the file image and draws it.
class TGraphic {
public:
    virtual ~TGraphic() = default;

    // Reads the complete file image (the bytes that follow the record's length field).
    // Raises the format's own error when the bytes cannot be read.
    virtual void LoadFromBytes(platform::Bytes file) = 0;

    // Called instead of LoadFromBytes when the record naming this class is damaged after its type
    // name; raises the format's own error. The default raises EReadError.
    [[noreturn]] virtual void RaiseDamagedRecord(platform::codecs::RecordDamage damage) const;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // With Transparent on, a bitmap leaves out its key colour when drawn; a JPEG keeps the flag
    // but draws opaque all the same.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    // Whether a drawing covers every pixel of the picture's rectangle.
    virtual bool DrawsOpaque() const { return !transparent_; }

    // Draws the picture with its top-left corner at (x, y), one picture pixel to one canvas
    // pixel. The first call may decode or build a mask.
    virtual void Draw(platform::Canvas& canvas, int x, int y) = 0;

private:
    bool transparent_ = false;
};
