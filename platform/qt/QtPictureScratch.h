#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/KeyMask.h"

namespace platform::qt {

// What drawing pictures with Qt keeps from one paint to the next, so that a paint allocates
// nothing once the first is done:
//  - a band of 32-bit premultiplied pixels, the one format Qt copies at full speed, into which a
//    bitmap's stored rows are converted a few at a time on their way to the window. Key pixels
//    become the word 0 and every other pixel has alpha 255, so the copy blends nothing.
//  - a view of the last 32-bit picture drawn, over its own pixels.
class PictureScratch {
public:
    // Copies the picture with its top-left corner at (x, y); where `mask` (if any) has a 1 bit the
    // window keeps what it had.
    void Draw(QPainter& painter, int x, int y, const PixelView& picture, const KeyMask* mask);

private:
    void DrawInBands(QPainter& painter, int x, int y, const PixelView& picture,
                     const KeyMask* mask);

    // The band's pixels are the program's own; `band_` only shows them to Qt, so writing them never
    // makes Qt copy the image.
    std::vector<std::uint32_t> bandPixels_;
    int bandWidth_ = 0;
    int bandRows_ = 0;
    QImage band_;
    QImage view_;
};

}  // namespace platform::qt
