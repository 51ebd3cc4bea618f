/*
 * Turns the marked rectangle into a buffer of painted pixels, replacing the buffer of the paint
 * before.
 */
#include "platform/graphics/PaintBuffer.h"

namespace platform {

const ImageCanvas* PaintBuffer::Paint(const PaintFunction& paint) {
    const Rect area = marked_;
    marked_ = {};
    if (area.isEmpty())
        return nullptr;
    canvas_.emplace(area, order_);
    paint(*canvas_, area);
    return &*canvas_;
}

}  // namespace platform
