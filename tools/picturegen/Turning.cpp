#include "Turning.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace picturegen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The share of pixel (i, j) inside the circle, to 1/1024 where the edge crosses the pixel.
double coverage(int i, int j, Point c, double r) {
    const double x0 = i - c.x;
    const double x1 = i + 1 - c.x;
    const double y0 = j - c.y;
    const double y1 = j + 1 - c.y;
    const double nx = (x0 > 0.0) ? x0 : (x1 < 0.0 ? -x1 : 0.0);
    const double ny = (y0 > 0.0) ? y0 : (y1 < 0.0 ? -y1 : 0.0);
    if (nx * nx + ny * ny >= r * r) {
        return 0.0;
    }
    const double fx = std::max(std::fabs(x0), std::fabs(x1));
    const double fy = std::max(std::fabs(y0), std::fabs(y1));
    if (fx * fx + fy * fy <= r * r) {
        return 1.0;
    }
    constexpr int kSub = 32;
    int inside = 0;
    for (int b = 0; b < kSub; ++b) {
        const double y = y0 + (b + 0.5) / kSub;
        for (int a = 0; a < kSub; ++a) {
            const double x = x0 + (a + 0.5) / kSub;
            inside += (x * x + y * y < r * r) ? 1 : 0;
        }
    }
    return static_cast<double>(inside) / (kSub * kSub);
}

std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

bool isKey(const std::uint8_t* p) {
    return p[0] == kKey[0] && p[1] == kKey[1] && p[2] == kKey[2];
}

// Every pixel of the key colour must be surround, reachable through key pixels from the border;
// any other pixel that happens to come out pure red is a drawn pixel and is moved one step off
// the key so that it is not left out.
void keepKeyOutside(RgbImage& picture) {
    const int w = picture.width;
    const int h = picture.height;
    std::vector<char> reached(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> stack;
    auto visit = [&](int x, int y) {
        const std::size_t index = static_cast<std::size_t>(y) * w + x;
        if (!reached[index] && isKey(picture.at(x, y))) {
            reached[index] = 1;
            stack.push_back(static_cast<int>(index));
        }
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        const int x = index % w;
        const int y = index / w;
        if (x > 0)
            visit(x - 1, y);
        if (x + 1 < w)
            visit(x + 1, y);
        if (y > 0)
            visit(x, y - 1);
        if (y + 1 < h)
            visit(x, y + 1);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = picture.at(x, y);
            if (isKey(p) && !reached[static_cast<std::size_t>(y) * w + x]) {
                p[0] = 254;
            }
        }
    }
}

}  // namespace

RgbImage cutInnerDisk(const RgbImage& scan, const PicturePlan& plan) {
    const double turn = (plan.step - 1) * 15.0 * kPi / 180.0;
    const double cs = std::cos(turn);
    const double sn = std::sin(turn);
    const bool unturned = plan.step == 1;
    if (unturned &&
        (plan.centre.x != kDiskCentre.x - kCutLeft || plan.centre.y != kDiskCentre.y - kCutTop)) {
        throw std::logic_error("picture 1's centre must be the disk centre");
    }

    RgbImage picture(plan.width, plan.height);
    for (int j = 0; j < plan.height; ++j) {
        for (int i = 0; i < plan.width; ++i) {
            std::uint8_t* out = picture.at(i, j);
            const double a = coverage(i, j, plan.centre, plan.cutRadius);
            if (a == 0.0) {
                std::copy(kKey, kKey + 3, out);
                continue;
            }
            double print[3];
            if (unturned) {
                const std::uint8_t* p = scan.at(kCutLeft + i, kCutTop + j);
                print[0] = p[0];
                print[1] = p[1];
                print[2] = p[2];
            } else {
                // The pixel centre, turned back by the picture's angle, falls on this point of the
                // scan.
                const double dx = i + 0.5 - plan.centre.x;
                const double dy = j + 0.5 - plan.centre.y;
                const double sx = kDiskCentre.x + cs * dx + sn * dy;
                const double sy = kDiskCentre.y - sn * dx + cs * dy;
                for (int c = 0; c < 3; ++c) {
                    print[c] = std::clamp(sampleBicubic(scan, sx, sy, c), 0.0, 255.0);
                }
            }
            for (int c = 0; c < 3; ++c) {
                out[c] = toByte(a * print[c] + (1.0 - a) * kKey[c]);
            }
        }
    }
    keepKeyOutside(picture);
    return picture;
}

RgbImage quarterTurn(const RgbImage& picture, int quarterTurns) {
    RgbImage current = picture;
    for (int q = 0; q < quarterTurns; ++q) {
        // A clockwise quarter turn of a w x h picture takes (x, y) to (h - y, x).
        RgbImage turned(current.height, current.width);
        for (int y = 0; y < turned.height; ++y) {
            for (int x = 0; x < turned.width; ++x) {
                const std::uint8_t* p = current.at(y, current.height - 1 - x);
                std::copy(p, p + 3, turned.at(x, y));
            }
        }
        current = std::move(turned);
    }
    return current;
}

}  // namespace picturegen
