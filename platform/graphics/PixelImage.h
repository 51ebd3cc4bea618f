#pragma once

#include <QImage>
#include <QPainter>

#include "platform/codecs/DecodedImage.h"

namespace platform {

// A Format_RGB32 QImage that takes over the decoded pixels without copying them; the QImage
// frees them when its last copy goes.
QImage AdoptPixels(codecs::DecodedImage decoded);

// Turns smoothing off while a picture is drawn, so that even a scaled painter copies pixels and
// never blends them; the painter's setting comes back afterwards.
class ExactDrawing {
public:
    explicit ExactDrawing(QPainter& canvas)
        : canvas_(canvas), wasSmooth_(canvas.testRenderHint(QPainter::SmoothPixmapTransform)) {
        if (wasSmooth_)
            canvas_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    ~ExactDrawing() {
        if (wasSmooth_)
            canvas_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    ExactDrawing(const ExactDrawing&) = delete;
    ExactDrawing& operator=(const ExactDrawing&) = delete;

private:
    QPainter& canvas_;
    bool wasSmooth_;
};

}  // namespace platform
