/*
 * Shrinks the printed disk of the scan to a square icon by averaging many samples per icon pixel.
 * Each sample position is mapped from the icon's centre to the print's centre in the scan and read
 * with bilinear interpolation. Samples beyond the inscribed circle are left out of the colour and
 * lower only the alpha, which gives the disk a smooth rim on a transparent ground.
 */
#include "Icons.h"

#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace picturegen {

namespace {

// Coordinates put pixel centres at half integers, so x = 10.5 returns column 10 unmixed. Capping i
// at width - 2 keeps i + 1 inside the image; at the right border fu becomes 1 instead. The image
// must therefore be at least 2 x 2.
double bilinear(const RgbImage& image, double x, double y, int channel) {
    const double u = std::clamp(x - 0.5, 0.0, image.width - 1.0);
    const double v = std::clamp(y - 0.5, 0.0, image.height - 1.0);
    const int i = std::min(static_cast<int>(u), image.width - 2);
    const int j = std::min(static_cast<int>(v), image.height - 2);
    const double fu = u - i;
    const double fv = v - j;
    const double a = image.at(i, j)[channel];
    const double b = image.at(i + 1, j)[channel];
    const double c = image.at(i, j + 1)[channel];
    const double d = image.at(i + 1, j + 1)[channel];
    return (a * (1 - fu) + b * fu) * (1 - fv) + (c * (1 - fu) + d * fu) * fv;
}

}  // namespace

QImage makeIcon(const RgbImage& scan, int size) {
    // The icon spans the printed disk out to just beyond its outer circle line.
    const double sourceRadius = kOuterEdgeRadius + 1.2;
    const double scale = 2.0 * sourceRadius / size;
    // Enough samples per icon pixel to average over every scan pixel it covers.
    const int sub = std::max(4, static_cast<int>(std::ceil(scale * 1.5)));

    QImage icon(size, size, QImage::Format_ARGB32);
    const double half = size / 2.0;
    for (int j = 0; j < size; ++j) {
        auto* row = reinterpret_cast<QRgb*>(icon.scanLine(j));
        for (int i = 0; i < size; ++i) {
            double sum[3] = {0.0, 0.0, 0.0};
            int inside = 0;
            for (int b = 0; b < sub; ++b) {
                for (int a = 0; a < sub; ++a) {
                    const double px = i + (a + 0.5) / sub - half;
                    const double py = j + (b + 0.5) / sub - half;
                    if (px * px + py * py > half * half) {
                        continue;
                    }
                    ++inside;
                    const double sx = kPrintCentre.x + px * scale;
                    const double sy = kPrintCentre.y + py * scale;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += bilinear(scan, sx, sy, c);
                    }
                }
            }
            // Corner pixels wholly outside the circle have no samples to average, so they must
            // leave before the division below.
            if (inside == 0) {
                row[i] = qRgba(0, 0, 0, 0);
                continue;
            }
            double rgb[3];
            for (int c = 0; c < 3; ++c) {
                // Dividing by the samples inside, not by sub * sub, keeps rim pixels from
                // darkening; the format is not premultiplied, so coverage belongs in alpha alone.
                rgb[c] = sum[c] / inside;
            }
            // Reduced this far the print goes grey; a little more contrast keeps the rings and
            // cell lines readable at the smallest sizes.
            const double boost = std::clamp(1.0 + 96.0 / size, 1.0, 4.0);
            const double paper[3] = {228.0, 214.0, 184.0};
            for (int c = 0; c < 3; ++c) {
                // Stretching away from the paper colour leaves bare paper unchanged. At size 96
                // the boost is 2, so a red of 200 becomes 172.
                rgb[c] = std::clamp(paper[c] + (rgb[c] - paper[c]) * boost, 0.0, 255.0);
            }
            const int alpha = static_cast<int>(std::lround(255.0 * inside / (sub * sub)));
            row[i] =
                qRgba(static_cast<int>(std::lround(rgb[0])), static_cast<int>(std::lround(rgb[1])),
                      static_cast<int>(std::lround(rgb[2])), alpha);
        }
    }
    return icon;
}

}  // namespace picturegen
