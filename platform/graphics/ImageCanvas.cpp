#include "platform/graphics/ImageCanvas.h"

namespace platform {

ImageCanvas::ImageCanvas(int width, int height, Rgb fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              0xFF000000u | fill) {}

void ImageCanvas::FillRect(const Rect& area, Rgb colour) {
    const Rect r = area.intersected({0, 0, width_, height_});
    for (int y = r.top; y < r.bottom(); ++y) {
        for (int x = r.left; x < r.right(); ++x)
            pixels_[static_cast<std::size_t>(y) * width_ + x] = 0xFF000000u | colour;
    }
}

template <class Keep>
void ImageCanvas::Copy(int x0, int y0, const PixelView& picture, Keep keep) {
    const Rect r = Rect{x0, y0, picture.width, picture.height}.intersected({0, 0, width_, height_});
    for (int y = r.top; y < r.bottom(); ++y) {
        for (int x = r.left; x < r.right(); ++x) {
            if (!keep(x - x0, y - y0))
                pixels_[static_cast<std::size_t>(y) * width_ + x] =
                    0xFF000000u | picture.At(x - x0, y - y0);
        }
    }
}

void ImageCanvas::DrawOpaque(int x, int y, const PixelView& picture) {
    Copy(x, y, picture, [](int, int) { return false; });
}

void ImageCanvas::DrawKeyed(int x, int y, const PixelView& picture, const KeyMask& mask) {
    Copy(x, y, picture, [&mask](int i, int j) { return mask.IsKey(i, j); });
}

}  // namespace platform
