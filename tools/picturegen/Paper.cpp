#include "Paper.h"

#include "Geometry.h"
#include "Random.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace picturegen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Loose fibres lying in the sheet, a little lighter or darker than the paper around them. They are
// drawn as thin antialiased curves: the red channel holds the dark ones, the green the light ones.
QImage drawFibres(int width, int height, Rng& rng) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const int count = width * height / 90;
    for (int i = 0; i < count; ++i) {
        const double x = rng.uniform(0.0, width);
        const double y = rng.uniform(0.0, height);
        const double length = 2.0 + 9.0 * rng.uniform() * rng.uniform();
        const double angle = rng.uniform(0.0, kPi);
        const double bend = rng.uniform(-0.5, 0.5);
        const bool dark = rng.uniform() < 0.55;
        const int strength = 40 + rng.below(150);
        QPainterPath fibre;
        const double dx = std::cos(angle) * length / 2.0;
        const double dy = std::sin(angle) * length / 2.0;
        fibre.moveTo(x - dx, y - dy);
        fibre.quadTo(x - dy * bend, y + dx * bend, x + dx, y + dy);
        QPen pen(dark ? QColor(strength, 0, 0) : QColor(0, strength, 0));
        pen.setWidthF(rng.uniform(0.3, 0.8));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.drawPath(fibre);
    }
    return image;
}

struct Spot {
    double x;
    double y;
    double radius;
    double strength;
    std::uint32_t seed;
};

// A brown spot of foxing with a ragged edge and a denser core; returns its opacity at (x, y).
double foxing(const Spot& s, double x, double y) {
    const double dx = x - s.x;
    const double dy = y - s.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d > s.radius * 2.2 + 2.0) {
        return 0.0;
    }
    const double phi = std::atan2(dy, dx);
    const double ragged = s.radius * (1.0 + 0.35 * valueNoise(std::cos(phi) * 2.5 + 5.0,
                                                              std::sin(phi) * 2.5, s.seed));
    const double body = std::clamp((ragged - d) / 0.9 + 0.5, 0.0, 1.0);
    const double core = std::exp(-d * d / (0.3 * s.radius * s.radius + 0.2));
    const double halo = std::exp(-d * d / (2.0 * s.radius * s.radius + 1.0));
    return s.strength * (0.45 * body + 0.35 * core + 0.2 * halo);
}

}  // namespace

ColourPlanes makePaper(int width, int height, std::uint32_t seed) {
    Rng rng(seed);
    ColourPlanes paper(width, height);
    const QImage fibres = drawFibres(width, height, rng);

    std::vector<Spot> spots;
    // Foxing comes in loose clusters with a few strays.
    const Point clusters[] = {{68.0, 350.0}, {405.0, 92.0}, {300.0, 405.0}, {35.0, 60.0}};
    for (const Point& c : clusters) {
        const int n = 4 + rng.below(6);
        for (int i = 0; i < n; ++i) {
            spots.push_back({c.x + 28.0 * rng.gauss(), c.y + 22.0 * rng.gauss(),
                             0.8 + 3.6 * rng.uniform() * rng.uniform(), rng.uniform(0.4, 0.9),
                             rng.next()});
        }
    }
    for (int i = 0; i < 14; ++i) {
        spots.push_back({rng.uniform(0.0, width), rng.uniform(0.0, height),
                         0.6 + 2.0 * rng.uniform() * rng.uniform(), rng.uniform(0.3, 0.7),
                         rng.next()});
    }

    // The water stain came in from the lower right corner of the leaf and dried with a tide line.
    const Point stainCentre{width + 25.0, height + 35.0};
    const double stainRadius = 178.0;

    for (int y = 0; y < height; ++y) {
        const auto* fibreRow = reinterpret_cast<const QRgb*>(fibres.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Formation: the pulp settled unevenly, in clouds of a few pixels to a hundred.
            const double cloud = 0.03 * fractalNoise(x / 150.0, y / 150.0, 3, seed + 10) +
                                 0.024 * fractalNoise(x / 11.0, y / 11.0, 3, seed + 11) +
                                 0.010 * valueNoise(x / 1.7, y / 1.7, seed + 15);
            // Laid lines from the mould's wires, and a chain line every 150 pixels.
            const double laid =
                0.0035 * (0.6 + 0.4 * valueNoise(x / 25.0, y / 25.0, seed + 14)) *
                std::sin(2.0 * kPi * (y + 2.5 * valueNoise(x / 30.0, y / 90.0, seed + 12)) / 5.2);
            const double chainPos =
                std::fmod(x + 2.0 * valueNoise(0.5, y / 60.0, seed + 13) + 150.0, 150.0) - 96.0;
            const double chain = -0.012 * std::exp(-chainPos * chainPos / 3.0);
            const double fibre = (qGreen(fibreRow[x]) - qRed(fibreRow[x])) / 255.0 * 0.05;
            // The binding's shadow at the gutter and a gentle fall-off of the scanner's lamp.
            const double gutter = -0.07 * std::exp(-x / 38.0) - 0.02 * (y / double(height));

            double light = 1.0 + cloud + laid + chain + fibre + gutter;

            // Age yellows the leaf more towards its edges.
            const double ex = std::min(x, width - 1 - x) / 120.0;
            const double ey = std::min(y, height - 1 - y) / 120.0;
            const double age = 1.0 - std::min(1.0, std::min(ex, ey));

            double r = 231.0 * light;
            double g = 219.0 * light * (1.0 - 0.025 * age);
            double b = 190.0 * light * (1.0 - 0.07 * age);

            // Water stain: a faint tint inside, a brown tide line at its edge and a fainter one
            // where the water stood a while before drying out.
            const double sdx = x - stainCentre.x;
            const double sdy = y - stainCentre.y;
            const double phi = std::atan2(sdy, sdx);
            const double edge =
                stainRadius * (1.0 + 0.10 * fractalNoise(std::cos(phi) * 3.0 + 7.0,
                                                         std::sin(phi) * 3.0 + 7.0, 3, seed + 20));
            const double d = std::sqrt(sdx * sdx + sdy * sdy) - edge;
            double stain = 0.0;
            if (d < 0.0) {
                stain += 0.40 + 0.2 * fractalNoise(x / 30.0, y / 30.0, 2, seed + 21);
            }
            stain += 1.0 * std::exp(-d * d / (2.0 * 2.2 * 2.2)) * (d < 0.0 ? 1.0 : 0.6);
            const double inner = d + 0.22 * stainRadius;
            stain += 0.45 * std::exp(-inner * inner / (2.0 * 3.5 * 3.5));
            stain *= 0.9 + 0.3 * valueNoise(x / 8.0, y / 8.0, seed + 22);
            r *= 1.0 - 0.035 * stain;
            g *= 1.0 - 0.075 * stain;
            b *= 1.0 - 0.16 * stain;

            double fox = 0.0;
            for (const Spot& s : spots) {
                fox += foxing(s, x, y);
            }
            fox = std::min(fox, 1.0);
            r *= 1.0 - 0.20 * fox;
            g *= 1.0 - 0.40 * fox;
            b *= 1.0 - 0.62 * fox;

            paper.red.at(x, y) = static_cast<float>(r);
            paper.green.at(x, y) = static_cast<float>(g);
            paper.blue.at(x, y) = static_cast<float>(b);
        }
    }
    return paper;
}

}  // namespace picturegen
