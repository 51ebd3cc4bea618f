/*
 * Fills go straight to the painter, while pictures pass through the scratch, which the window
 * keeps from one paint to the next.
 */
#include "platform/qt/QtCanvas.h"

namespace platform::qt {

QtCanvas::QtCanvas(QPainter& painter, PictureScratch& scratch)
    : painter_(painter), scratch_(scratch) {
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void QtCanvas::FillRect(const Rect& area, Rgb colour) {
    painter_.fillRect(area.left, area.top, area.width, area.height, QColor::fromRgb(colour));
}

// A null mask means that no pixel is left out.
void QtCanvas::DrawOpaque(int x, int y, const PixelView& picture) {
    scratch_.Draw(painter_, x, y, picture, nullptr);
}

void QtCanvas::DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) {
    scratch_.Draw(painter_, x, y, picture, &mask);
}

}  // namespace platform::qt
