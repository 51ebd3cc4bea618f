#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace platform::web {

// A canvas over one area of a form: its pixels as the page's canvas takes them (red, green,
// blue, alpha bytes), drawn with the window's rules and clipped to the area. The form then copies
// the area to the page whole, so that every pixel is shown once.
class WebCanvas : public Canvas {
public:
    explicit WebCanvas(const Rect& area);

    const Rect& Area() const { return area_; }
    const std::uint8_t* Bytes() const { return bytes_.data(); }

    void FillRect(const Rect& area, Rgb colour) override;
    void DrawOpaque(int x, int y, const PixelView& picture) override;
    void DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) override;

private:
    template <class Keep>
    void Copy(int x, int y, const PixelView& picture, Keep keep);
    std::uint8_t* At(int x, int y) {
        return bytes_.data() +
               (static_cast<std::size_t>(y - area_.top) * static_cast<std::size_t>(area_.width) +
                static_cast<std::size_t>(x - area_.left)) *
                   4;
    }

    Rect area_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace platform::web
