/*
 * Measures printed pictures for the tests that check them. An InkMap turns a picture into darkness
 * values from 0 to 1, which are sampled along rays from a centre to fit circles, average ink by
 * radius and find the dividing lines between cells. The remaining functions work on the pixels
 * themselves: they turn a picture, compare it with a turned source and check that the key colour
 * is joined to the border. Angles are in degrees, clockwise from straight up, and pixel (x, y) has
 * its centre at (x + 0.5, y + 0.5).
 */
#include "Measure.h"

#include <algorithm>
#include <cmath>

namespace pictureset {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Takes its own copy because nth_element reorders the values. The index is rounded down: of 5
// values at q = 0.75 it is 3, the fourth smallest. No values give 0.
double percentile(std::vector<std::uint8_t> values, double q) {
    if (values.empty()) {
        return 0.0;
    }
    const auto k = static_cast<std::size_t>(q * (values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(k), values.end());
    return values[k];
}

bool nearAny(double degrees, const std::vector<double>& angles, double skip) {
    for (double a : angles) {
        if (angleDistance(degrees, a, 360.0) < skip) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The cosine is subtracted because y grows downwards: 0 degrees points up and 90 degrees points
// right.
Point onRay(Point centre, double degrees, double radius) {
    const double a = degrees * kPi / 180.0;
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

InkMap::InkMap(const Picture& picture)
    : width_(picture.width),
      height_(picture.height),
      ink_(static_cast<std::size_t>(picture.width) * picture.height) {
    std::vector<std::uint8_t> brightest(ink_.size());
    std::vector<std::uint8_t> paperSamples;
    for (std::size_t i = 0; i < ink_.size(); ++i) {
        const std::uint8_t* p = picture.rgb.data() + 3 * i;
        // The brightest channel decides, so light coloured paper counts as little ink even where
        // its other channels are low.
        brightest[i] = std::max({p[0], p[1], p[2]});
        // Pure red is the key colour of the surround, not paper, and would pull the paper level
        // towards 255.
        if (!(p[0] == 255 && p[1] == 0 && p[2] == 0)) {
            paperSamples.push_back(brightest[i]);
        }
    }
    // Most of the page is paper; the paper level is that of its typical pixel, and anything
    // brighter than four fifths of it is taken as unprinted.
    const double paper = percentile(paperSamples, 0.75);
    const double blank = 0.8 * paper;
    const double full = 50.0;
    for (std::size_t i = 0; i < ink_.size(); ++i) {
        // With paper at 240, blank is 192: a brightness of 121 gives (192 - 121) / (192 - 50) =
        // 0.5, 192 or more gives 0, and 50 or less gives 1. The scale needs blank to be above
        // full.
        ink_[i] = static_cast<float>(std::clamp((blank - brightest[i]) / (blank - full), 0.0, 1.0));
    }
}

// Blends the four nearest pixels by distance. The half-pixel shift makes sample(3.5, 2.5) return
// exactly pixel (3, 2). Neighbours beyond the picture count as no ink, and floor keeps the weights
// right for negative positions too.
double InkMap::sample(double x, double y) const {
    const double u = x - 0.5;
    const double v = y - 0.5;
    const int i = static_cast<int>(std::floor(u));
    const int j = static_cast<int>(std::floor(v));
    const double fu = u - i;
    const double fv = v - j;
    auto value = [&](int a, int b) -> double {
        return (a < 0 || b < 0 || a >= width_ || b >= height_) ? 0.0 : at(a, b);
    };
    return (value(i, j) * (1 - fu) + value(i + 1, j) * fu) * (1 - fv) +
           (value(i, j + 1) * (1 - fu) + value(i + 1, j + 1) * fu) * fv;
}

// Finds one point on each of 720 rays, at the ink-weighted mean radius within 3 pixels of the
// expected one, then fits a circle to these points. Rays near a skipped angle are left out, so
// that lines crossing the circle there do not shift it.
Circle fitPrintedCircle(const InkMap& ink, Point guess, double radius,
                        const std::vector<double>& skipAngles, double skip) {
    std::vector<Point> points;
    for (int k = 0; k < 720; ++k) {
        const double angle = k * 0.5;
        if (nearAny(angle, skipAngles, skip)) {
            continue;
        }
        double weight = 0.0;
        double moment = 0.0;
        for (double r = radius - 3.0; r <= radius + 3.0 + 1e-9; r += 0.1) {
            // Ink up to 0.1 is ignored, so faint paper texture does not pull the mean radius.
            const double w = std::max(0.0, ink.sample(onRay(guess, angle, r)) - 0.1);
            weight += w;
            moment += w * r;
        }
        // Steps are 0.1 pixel, so a solid line one pixel wide weighs about 10 * 0.9 = 9. Rays with
        // almost no ink give no point.
        if (weight > 1.0) {
            points.push_back(onRay(guess, angle, moment / weight));
        }
    }
    Circle circle{{0.0, 0.0}, 0.0, 0.0, static_cast<int>(points.size())};
    // Three unknowns need three points. With fewer, the result has radius 0 but still reports how
    // many were found.
    if (points.size() < 3) {
        return circle;
    }
    // Kasa's algebraic fit: x^2 + y^2 + D x + E y + F = 0 by least squares, about the guess.
    double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, sxz = 0, syz = 0, sz = 0;
    const double n = static_cast<double>(points.size());
    for (const Point& p : points) {
        // Coordinates relative to the guess keep the sums of squares and cubes small, which
        // preserves precision in the solve.
        const double x = p.x - guess.x;
        const double y = p.y - guess.y;
        const double z = x * x + y * y;
        sxx += x * x;
        sxy += x * y;
        syy += y * y;
        sx += x;
        sy += y;
        sxz += x * z;
        syz += y * z;
        sz += z;
    }
    // Normal equations for (D, E, F).
    const double a[3][4] = {{sxx, sxy, sx, -sxz}, {sxy, syy, sy, -syz}, {sx, sy, n, -sz}};
    double m[3][4];
    std::copy(&a[0][0], &a[0][0] + 12, &m[0][0]);
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row) {
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) {
                pivot = row;
            }
        }
        // The row with the largest entry becomes the pivot, which limits rounding error. The
        // column is then cleared both above and below it, so the matrix ends up diagonal and each
        // unknown is one division.
        std::swap(m[col], m[pivot]);
        for (int row = 0; row < 3; ++row) {
            if (row != col && m[col][col] != 0.0) {
                const double f = m[row][col] / m[col][col];
                for (int k = col; k < 4; ++k) {
                    m[row][k] -= f * m[col][k];
                }
            }
        }
    }
    const double d = m[0][3] / m[0][0];
    const double e = m[1][3] / m[1][1];
    const double f = m[2][3] / m[2][2];
    // Completing the square gives the centre (-D/2, -E/2) from the guess. For D = -2, E = 0, F =
    // -24 the centre lies 1 to the right and the radius is sqrt(1 + 24) = 5.
    circle.centre = {guess.x - d / 2.0, guess.y - e / 2.0};
    circle.radius = std::sqrt(d * d / 4.0 + e * e / 4.0 - f);
    double sq = 0.0;
    for (const Point& p : points) {
        const double dr = std::hypot(p.x - circle.centre.x, p.y - circle.centre.y) - circle.radius;
        sq += dr * dr;
    }
    circle.rms = std::sqrt(sq / n);
    return circle;
}

// Entry i is the mean ink on the circle of radius r0 + i * step, over rays a quarter degree apart.
// If all rays are skipped the entry is 0, so indexes still match radii. The small margin on r1
// keeps the last radius despite rounding in the repeated addition.
std::vector<double> radialProfile(const InkMap& ink, Point centre, double r0, double r1,
                                  double step, const std::vector<double>& skipAngles, double skip) {
    std::vector<double> profile;
    for (double r = r0; r <= r1 + 1e-9; r += step) {
        double sum = 0.0;
        int count = 0;
        for (int k = 0; k < 1440; ++k) {
            const double angle = k * 0.25;
            if (nearAny(angle, skipAngles, skip)) {
                continue;
            }
            sum += ink.sample(onRay(centre, angle, r));
            ++count;
        }
        profile.push_back(count > 0 ? sum / count : 0.0);
    }
    return profile;
}

// The shorter way round, at most half the period: 350 and 10 with period 360 differ by 340, which
// gives 20.
double angleDistance(double a, double b, double period) {
    double d = std::fmod(std::fabs(a - b), period);
    return std::min(d, period - d);
}

// Averages ink along each direction between r0 and r1, finds the common offset at which 24 evenly
// spaced lines gather the most ink, then locates each line by itself. r1 must not be below r0, or
// no sample is taken.
CellLines findCellLines(const InkMap& ink, Point centre, double r0, double r1) {
    constexpr int kBins = 1440;  // quarter degrees
    std::vector<double> profile(kBins, 0.0);
    for (int k = 0; k < kBins; ++k) {
        double sum = 0.0;
        int count = 0;
        for (double r = r0; r <= r1 + 1e-9; r += 0.5) {
            sum += ink.sample(onRay(centre, k * 0.25, r));
            ++count;
        }
        profile[k] = sum / count;
    }
    auto at = [&](double degrees) {
        const double b = degrees / 0.25;
        const double fb = std::floor(b);
        // The second modulo brings negative angles into range: -3 degrees is bin -12, which
        // becomes 1428.
        const int i = (static_cast<int>(fb) % kBins + kBins) % kBins;
        const double t = b - fb;
        return profile[i] * (1 - t) + profile[(i + 1) % kBins] * t;
    };

    CellLines lines;
    double best = -1.0;
    for (int k = 0; k < 300; ++k) {
        const double phase = k * 0.05;
        double score = 0.0;
        for (int n = 0; n < 24; ++n) {
            score += at(phase + 15.0 * n);
        }
        if (score > best) {
            best = score;
            lines.phase = phase;
        }
    }
    for (int n = 0; n < 24; ++n) {
        const double expected = lines.phase + 15.0 * n;
        double peak = -1.0;
        double where = expected;
        // Each line may stand up to 3 degrees off the even spacing. The angle found can thus be
        // below 0 or above 360, so compare it with angleDistance.
        for (double a = expected - 3.0; a <= expected + 3.0 + 1e-9; a += 0.05) {
            if (at(a) > peak) {
                peak = at(a);
                where = a;
            }
        }
        double middle = 0.0;
        for (double a = -2.0; a <= 2.0 + 1e-9; a += 0.25) {
            // Mean of 17 samples, from -2 to 2 degrees about the middle of the cell that follows
            // this line.
            middle += at(expected + 7.5 + a) / 17.0;
        }
        lines.angles.push_back(where);
        lines.peakInk.push_back(peak);
        lines.cellMiddles.push_back(middle);
    }
    return lines;
}

// Turns clockwise by whole right angles, moving pixels without resampling, so results can be
// compared exactly. Zero turns give a plain copy.
Picture turnQuarter(const Picture& picture, int quarterTurns) {
    Picture current = picture;
    for (int q = 0; q < quarterTurns; ++q) {
        Picture turned;
        turned.width = current.height;
        turned.height = current.width;
        turned.rgb.resize(current.rgb.size());
        // (x, y) -> (h - y, x): the new pixel (X, Y) comes from the old (Y, h - 1 - X).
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

// Mean absolute difference per channel, on the 0 to 255 scale, between the picture and the source
// turned clockwise by degrees. Each picture pixel inside the radius is turned back about the
// centres to its place in the source, and the source is blended there from four pixels.
double turnedDifference(const Picture& picture, Point centre, const Picture& source,
                        Point sourceCentre, double degrees, double radius) {
    const double a = degrees * kPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    double sum = 0.0;
    long count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const double dx = x + 0.5 - centre.x;
            const double dy = y + 0.5 - centre.y;
            if (dx * dx + dy * dy >= radius * radius) {
                continue;
            }
            const double u = sourceCentre.x + c * dx + s * dy - 0.5;
            const double v = sourceCentre.y - s * dx + c * dy - 0.5;
            const int i = static_cast<int>(std::floor(u));
            const int j = static_cast<int>(std::floor(v));
            if (i < 0 || j < 0 || i + 1 >= source.width || j + 1 >= source.height) {
                // A disk reaching outside the source gives the largest possible difference,
                // instead of a mean over fewer pixels that might look like a match.
                return 255.0;
            }
            const double fu = u - i;
            const double fv = v - j;
            for (int ch = 0; ch < 3; ++ch) {
                const double value =
                    (source.at(i, j)[ch] * (1 - fu) + source.at(i + 1, j)[ch] * fu) * (1 - fv) +
                    (source.at(i, j + 1)[ch] * (1 - fu) + source.at(i + 1, j + 1)[ch] * fu) * fv;
                sum += std::fabs(value - picture.at(x, y)[ch]);
            }
            count += 3;
        }
    }
    return count > 0 ? sum / count : 255.0;
}

// Fills inwards from every key pixel on the border through side neighbours, not diagonals, then
// counts the key pixels never reached. The count is written on success too, so unreached must
// point to an int.
bool keyReachesBorder(const Picture& picture, int* unreached) {
    const int w = picture.width;
    const int h = picture.height;
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> stack;
    auto push = [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (!seen[i] && picture.isKey(x, y)) {
            // Marked when pushed, not when popped, so no pixel enters the stack twice.
            seen[i] = 1;
            stack.push_back(static_cast<int>(i));
        }
    };
    for (int x = 0; x < w; ++x) {
        push(x, 0);
        push(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        push(0, y);
        push(w - 1, y);
    }
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        // Undoes i = y * w + x.
        const int x = i % w;
        const int y = i / w;
        if (x > 0)
            push(x - 1, y);
        if (x + 1 < w)
            push(x + 1, y);
        if (y > 0)
            push(x, y - 1);
        if (y + 1 < h)
            push(x, y + 1);
    }
    int missed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (picture.isKey(x, y) && !seen[static_cast<std::size_t>(y) * w + x]) {
                ++missed;
            }
        }
    }
    *unreached = missed;
    return missed == 0;
}

}  // namespace pictureset
