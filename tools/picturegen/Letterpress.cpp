#include "Letterpress.h"

#include "Random.h"

#include <algorithm>

namespace picturegen {

Plane letterpress(const Plane& clean, int factor, std::uint32_t seed) {
    Plane spread = clean;
    // The blur sets how far the edge may wander when the threshold below varies; 0.5 scan pixels
    // keeps the serifs while letting the edge move by a few tenths of a pixel.
    gaussianBlur(spread, 0.5 * factor);

    const double f = factor;
    Plane printed(clean.width, clean.height);
    for (int y = 0; y < clean.height; ++y) {
        for (int x = 0; x < clean.width; ++x) {
            const double sx = x / f;
            const double sy = y / f;
            // A threshold below one half spreads the ink beyond the type's edge; its fine noise
            // makes the edge ragged, its coarse noise thickens and thins whole strokes.
            const double threshold = 0.42 + 0.20 * valueNoise(sx * 1.3, sy * 1.3, seed) +
                                     0.08 * valueNoise(sx / 9.0, sy / 9.0, seed + 1);
            const double edge = std::clamp((spread.at(x, y) - threshold) / 0.12 + 0.5, 0.0, 1.0);
            if (edge <= 0.0) {
                continue;
            }
            // Inking varies across the forme, and the ink fails to take in small pale specks.
            double density = 0.90 + 0.07 * fractalNoise(sx / 25.0, sy / 25.0, 3, seed + 2);
            const double pit = valueNoise(sx * 1.6, sy * 1.6, seed + 3);
            if (pit > 0.45) {
                density *= 1.0 - 0.9 * (pit - 0.45);
            }
            const double worn = fractalNoise(sx / 4.0, sy / 4.0, 2, seed + 4);
            if (worn > 0.35) {
                density *= 1.0 - 0.5 * (worn - 0.35);
            }
            printed.at(x, y) = static_cast<float>(edge * std::clamp(density, 0.0, 1.0));
        }
    }

    Plane ink = boxDownsample(printed, factor);
    gaussianBlur(ink, 0.42);
    return ink;
}

}  // namespace picturegen
