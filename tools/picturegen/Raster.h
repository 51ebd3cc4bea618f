#pragma once

#include <cstdint>
#include <vector>

namespace picturegen {

// A 24-bit picture, rows top first, each pixel red, green, blue.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3) {}

    std::uint8_t* at(int x, int y) {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

// One channel of floating-point values, used for ink coverage and the paper's layers.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    Plane() = default;
    Plane(int w, int h, float fill = 0.0f)
        : width(w), height(h), values(static_cast<std::size_t>(w) * h, fill) {}

    float& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// Separable Gaussian blur; the edges repeat their outermost value.
void gaussianBlur(Plane& plane, double sigma);

// Box average over factor x factor blocks; the plane's sides must be multiples of factor.
Plane boxDownsample(const Plane& plane, int factor);

// Catmull-Rom bicubic interpolation of one channel at a continuous position (pixel centres lie at
// half-integers), clamped to the picture's edge.
double sampleBicubic(const RgbImage& image, double x, double y, int channel);

}  // namespace picturegen
