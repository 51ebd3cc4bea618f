#pragma once

#include <functional>
#include <optional>

#include "platform/core/Geometry.h"
#include "platform/graphics/ImageCanvas.h"

namespace platform {

// The paints of a window whose window system takes finished pixels and repaints no part of its
// own accord (the page's canvas, a toolkit without partial repaints, no window system at all):
// every area marked since the last paint, kept as the one rectangle that holds them, and a paint
// of that rectangle into a buffer of its pixels in the window system's order, which the back end
// then hands on whole.
class PaintBuffer {
public:
    explicit PaintBuffer(PixelOrder order = PixelOrder::Xrgb32) : order_(order) {}

    // Marks an area; an empty one marks nothing. The caller clips it to its client area.
    void Mark(const Rect& area) { marked_ = marked_.united(area); }
    // Forgets what was marked (a window not shown, a client area of a new size).
    void Clear() { marked_ = {}; }
    const Rect& Marked() const { return marked_; }

    // Paints the marked area with `paint` (the window's own paint, given the canvas and the area)
    // into a buffer of exactly that area, and returns it, or null when nothing was marked. The
    // area is unmarked first, so that the paint may mark again. The buffer lives until the next
    // paint.
    using PaintFunction = std::function<void(Canvas&, const Rect&)>;
    const ImageCanvas* Paint(const PaintFunction& paint);

private:
    PixelOrder order_;
    Rect marked_;
    std::optional<ImageCanvas> canvas_;
};

}  // namespace platform
