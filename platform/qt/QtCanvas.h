#pragma once

#include <QPainter>

#include "platform/graphics/Canvas.h"
#include "platform/qt/QtPictureScratch.h"

namespace platform::qt {

// A canvas over a painter on a widget. Every drawing copies pixels one to one in the widget's
// coordinates; smoothing is off, so on a screen scaled by a whole factor each picture pixel
// becomes a block of equal pixels, and nothing is ever blended.
class QtCanvas : public Canvas {
public:
    QtCanvas(QPainter& painter, PictureScratch& scratch);

    void FillRect(const Rect& area, Rgb colour) override;
    void DrawOpaque(int x, int y, const PixelView& picture) override;
    void DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) override;

private:
    QPainter& painter_;
    PictureScratch& scratch_;
};

}  // namespace platform::qt
