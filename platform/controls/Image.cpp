/*
 * Keeps a control's bounds and painting in step with the picture it holds. Reading a record or
 * changing a setting updates the picture first, then sets the bounds again and, where the look may
 * differ, asks for a repaint. The transparency flag is kept here as well as in the graphic,
 * because the graphic may be absent or replaced.
 */
#include "platform/controls/Image.h"

#include "platform/core/Resources.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    // A new picture control is 105 × 105 until it is given a size or a picture.
    SetBounds(0, 0, 105, 105);
}

void TImage::ReadPictureData(platform::Bytes record) {
    // Without this the stored and the decoded pictures are both resident at the peak
    // (docs/measurements.md).
    const platform::ReleasePagesAfterUse release(record);
    picture_.ReadData(record);
    PictureChanged();
}

void TImage::SetAutoSize(bool on) {
    if (on == autoSize_)
        return;
    autoSize_ = on;
    // Setting the same bounds again gives AdjustSize the chance to put the picture's size in their
    // place.
    SetBounds(Left(), Top(), Width(), Height());
}

void TImage::SetTransparent(bool on) {
    if (on == transparent_)
        return;
    transparent_ = on;
    if (TGraphic* g = picture_.Graphic())
        g->SetTransparent(on);
    Invalidate();
}

void TImage::PictureChanged() {
    // The graphic just read does not know the control's flag yet, so it is handed on before the
    // repaint.
    if (TGraphic* g = picture_.Graphic())
        g->SetTransparent(transparent_);
    SetBounds(Left(), Top(), Width(), Height());
    Invalidate();
}

void TImage::AdjustSize(int& width, int& height) const {
    if (autoSize_ && picture_.Graphic()) {
        width = picture_.Width();
        height = picture_.Height();
    }
}

// The sizes must match exactly: a 100 × 100 picture in a 105 × 105 control leaves a strip undrawn,
// so what lies behind must still be painted.
bool TImage::PaintsOpaque() const {
    const TGraphic* g = picture_.Graphic();
    return g && g->DrawsOpaque() && g->Width() == Width() && g->Height() == Height();
}

void TImage::Paint(platform::Canvas& canvas) {
    if (TGraphic* g = picture_.Graphic())
        g->Draw(canvas, Left(), Top());
}

const platform::ClassInfo& TImage::StaticClass() {
    using namespace platform;
    static const ClassInfo info{"TImage",
                                &TGraphicControl::StaticClass(),
                                {
                                    BooleanProperty("AutoSize", &TImage::SetAutoSize),
                                    BooleanProperty("Transparent", &TImage::SetTransparent),
                                    BinaryProperty("Picture.Data", &TImage::ReadPictureData),
                                }};
    return info;
}
const platform::ClassInfo& TImage::ClassType() const {
    return StaticClass();
}
