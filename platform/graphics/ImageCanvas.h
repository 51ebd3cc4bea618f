#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/KeyMask.h"

namespace platform {

// How a pixel lies in memory: a word 0xFFRRGGBB, or the bytes red, green, blue, alpha, as a
// browser's canvas takes them.
enum class PixelOrder { Xrgb32, RgbaBytes };

// A canvas in memory over one area: its pixels in the order given, drawn with the same rules as a
// window and clipped to the area. For a back end that hands the window system finished pixels
// (the page), and for tests, benchmarks and the fuzz targets, which need no window.
class ImageCanvas : public Canvas {
public:
    explicit ImageCanvas(const Rect& area, PixelOrder order = PixelOrder::Xrgb32, Rgb fill = 0);
    ImageCanvas(int width, int height, Rgb fill = 0)
        : ImageCanvas(Rect{0, 0, width, height}, PixelOrder::Xrgb32, fill) {}

    const Rect& Area() const { return area_; }
    int Width() const { return area_.width; }
    int Height() const { return area_.height; }
    // The colour at (x, y), a point of the area, as 0xRRGGBB.
    Rgb Pixel(int x, int y) const;
    // The pixels row by row, in the canvas's order.
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    const std::uint8_t* Bytes() const {
        return reinterpret_cast<const std::uint8_t*>(pixels_.data());
    }

    void FillRect(const Rect& area, Rgb colour) override;
    void DrawOpaque(int x, int y, const PixelView& picture) override;
    void DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) override;

private:
    template <class Keep>
    void Copy(int x, int y, const PixelView& picture, Keep keep);
    std::uint32_t Encode(Rgb colour) const;
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y - area_.top) * static_cast<std::size_t>(area_.width) +
               static_cast<std::size_t>(x - area_.left);
    }

    Rect area_;
    PixelOrder order_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
