#pragma once

#include <algorithm>

namespace platform {

// A rectangle in pixels: its top-left corner and its size, x to the right and y downwards. The
// pixels it covers are left … left + width − 1 and top … top + height − 1.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }   // one past the last column
    int bottom() const { return top + height; }  // one past the last row
    bool isEmpty() const { return width <= 0 || height <= 0; }

    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && left < o.right() && o.left < right() &&
               top < o.bottom() && o.top < bottom();
    }
    // Whether every pixel of `o` lies inside this rectangle.
    bool contains(const Rect& o) const {
        return !o.isEmpty() && o.left >= left && o.top >= top && o.right() <= right() &&
               o.bottom() <= bottom();
    }
    Rect intersected(const Rect& o) const {
        const int l = std::max(left, o.left), t = std::max(top, o.top);
        const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return r > l && b > t ? Rect{l, t, r - l, b - t} : Rect{};
    }
    // The smallest rectangle that holds both; an empty one adds nothing.
    Rect united(const Rect& o) const {
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        const int l = std::min(left, o.left), t = std::min(top, o.top);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect translated(int dx, int dy) const { return {left + dx, top + dy, width, height}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
