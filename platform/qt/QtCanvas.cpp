#include "platform/qt/QtCanvas.h"

#include <QImage>

namespace platform::qt {
namespace {
// The picture's own pixels as an image, without a copy. A keyed picture's left-out pixels are the
// word 0 and all others have alpha 255, so as premultiplied alpha an unscaled drawing copies
// exactly the others and blends nothing.
QImage Wrap(const PixelView& picture, QImage::Format format) {
    return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                  qsizetype{picture.stride} * 4, format);
}
}  // namespace

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void QtCanvas::FillRect(const Rect& area, Rgb colour) {
    painter_.fillRect(area.left, area.top, area.width, area.height, QColor::fromRgb(colour));
}

void QtCanvas::DrawOpaque(int x, int y, const PixelView& picture) {
    painter_.drawImage(QPoint(x, y), Wrap(picture, QImage::Format_RGB32));
}

void QtCanvas::DrawKeyed(int x, int y, const PixelView& picture, const KeyMask&) {
    painter_.drawImage(QPoint(x, y), Wrap(picture, QImage::Format_ARGB32_Premultiplied));
}

}  // namespace platform::qt
