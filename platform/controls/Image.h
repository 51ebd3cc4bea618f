#pragma once

#include "platform/controls/Control.h"
#include "platform/graphics/Picture.h"

// A picture control: draws its picture at its own top-left corner, one picture pixel to one
// window pixel, never stretched, centred or scaled.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // Reads a stored picture record into the picture. The record's stored pages are let go
    // afterwards: the picture holds its own copy of what it needs.
    void ReadPictureData(platform::Bytes record);

    // With AutoSize on the control is always exactly as large as its picture.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    // Handed on to the picture: a bitmap then leaves out its key colour.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

    void Paint(platform::Canvas& canvas) override;
    bool PaintsOpaque() const override;

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    void AdjustSize(int& width, int& height) const override;

private:
    void PictureChanged();

    TPicture picture_;
    bool autoSize_ = false;
    bool transparent_ = false;
};
