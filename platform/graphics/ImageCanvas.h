#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/KeyMask.h"

namespace platform {

// A canvas in memory: width × height pixels 0xFFRRGGBB, drawn with the same rules as a window.
// Drawing is clipped to the canvas. For tests, benchmarks and the fuzz targets, which need no
// window.
class ImageCanvas : public Canvas {
public:
    ImageCanvas(int width, int height, Rgb fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb Pixel(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)] &
               0x00FFFFFFu;
    }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

    void FillRect(const Rect& area, Rgb colour) override;
    void DrawOpaque(int x, int y, const PixelView& picture) override;
    void DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) override;

private:
    template <class Keep>
    void Copy(int x, int y, const PixelView& picture, Keep keep);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
