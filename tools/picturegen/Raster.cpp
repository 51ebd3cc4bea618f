/*
 * Filters and resamples rasters: an in-place Gaussian blur, a reduction by whole-number block
 * averages, and bicubic sampling at fractional positions. The blur and the bicubic sampler repeat
 * the border pixels where their kernels reach past the edge. The letterpress step blurs its
 * supersampled plane, reduces it with the block average and blurs it again at scan size.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace picturegen {

void gaussianBlur(Plane& plane, double sigma) {
    if (sigma <= 0.0) {
        return;
    }
    // Three sigmas hold nearly all the weight: sigma 2 gives radius 6 and 13 taps.
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<float> kernel(2 * radius + 1);
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-0.5 * i * i / (sigma * sigma));
        kernel[i + radius] = static_cast<float>(w);
        sum += w;
    }
    for (float& w : kernel) {
        // Weights that sum to one leave even areas at their level despite the cut-off tails.
        w = static_cast<float>(w / sum);
    }

    const int w = plane.width;
    const int h = plane.height;
    std::vector<float> line(std::max(w, h));
    // A Gaussian separates into a row pass and a column pass. Each result is gathered in line
    // first, because writing straight into the plane would feed blurred values to the neighbours
    // still to be computed.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float acc = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                acc += kernel[k + radius] * plane.at(std::clamp(x + k, 0, w - 1), y);
            }
            line[x] = acc;
        }
        std::copy(line.begin(), line.begin() + w, plane.values.begin() + static_cast<long>(y) * w);
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            float acc = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                acc += kernel[k + radius] * plane.at(x, std::clamp(y + k, 0, h - 1));
            }
            line[y] = acc;
        }
        for (int y = 0; y < h; ++y) {
            plane.at(x, y) = line[y];
        }
    }
}

Plane boxDownsample(const Plane& plane, int factor) {
    // Integer division drops rows and columns left over at the right and bottom when the size is
    // not a multiple of factor.
    Plane out(plane.width / factor, plane.height / factor);
    const float scale = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float acc = 0.0f;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    acc += plane.at(x * factor + i, y * factor + j);
                }
            }
            out.at(x, y) = acc * scale;
        }
    }
    return out;
}

namespace {

// The weight is 1 at distance 0 and 0 at distances 1 and 2, so the curve passes through the pixels
// themselves. Between 1 and 2 it is negative, for example -0.0625 at 1.5, which preserves
// sharpness.
double catmullRom(double t) {
    t = std::fabs(t);
    if (t < 1.0) {
        return (1.5 * t - 2.5) * t * t + 1.0;
    }
    if (t < 2.0) {
        return ((-0.5 * t + 2.5) * t - 4.0) * t + 2.0;
    }
    return 0.0;
}

}  // namespace

// Pixel centres lie at half integers: x = 10.5 gives fu = 0 and returns column 10 alone, while x =
// 11 weights columns 9 to 12 by -0.0625, 0.5625, 0.5625 and -0.0625. The negative weights can
// carry the result below 0 or above 255 near hard edges, and it is returned unclamped, so limit it
// before storing it as a byte.
double sampleBicubic(const RgbImage& image, double x, double y, int channel) {
    const double u = x - 0.5;
    const double v = y - 0.5;
    const int iu = static_cast<int>(std::floor(u));
    const int iv = static_cast<int>(std::floor(v));
    const double fu = u - iu;
    const double fv = v - iv;
    double wx[4];
    double wy[4];
    for (int k = 0; k < 4; ++k) {
        wx[k] = catmullRom(fu - (k - 1));
        wy[k] = catmullRom(fv - (k - 1));
    }
    double acc = 0.0;
    for (int j = 0; j < 4; ++j) {
        const int py = std::clamp(iv - 1 + j, 0, image.height - 1);
        double row = 0.0;
        for (int i = 0; i < 4; ++i) {
            const int px = std::clamp(iu - 1 + i, 0, image.width - 1);
            row += wx[i] * image.at(px, py)[channel];
        }
        acc += wy[j] * row;
    }
    return acc;
}

}  // namespace picturegen
