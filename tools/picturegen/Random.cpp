/*
 * Turns raw random bits into normal deviates and smooth noise fields. The deviates advance the
 * generator's state, so their values depend on call order; the noise is a pure function of
 * position and seed. Fractal noise sums value noise, which blends hashed values at the four
 * corners of a lattice cell.
 */
#include "Random.h"

#include <cmath>

namespace picturegen {

double Rng::gauss() {
    // 1 - uniform() lies in (0, 1], so the logarithm is finite.
    const double u1 = 1.0 - uniform();
    // Separate statements fix the order of the two draws. The transform's sine partner is dropped,
    // so a call advances the engine by exactly two.
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

namespace {

std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Maps 0 to 0 and 1 to 1 with zero slope at both ends, so no creases show along cell borders.
double fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

}  // namespace

float latticeValue(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x9e3779b1U ^
                                mix(static_cast<std::uint32_t>(y) + 0x632be5abU) ^
                                mix(seed * 0x85ebca77U + 0x27d4eb2fU));
    // The upper 24 bits fit a float exactly, which keeps the result in [0, 1).
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float valueNoise(double x, double y, std::uint32_t seed) {
    // Rounding down, not towards zero, keeps cells continuous across the axes: -0.3 falls in cell
    // -1 at offset 0.7.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double tx = fade(x - fx);
    const double ty = fade(y - fy);
    const double a = latticeValue(ix, iy, seed);
    const double b = latticeValue(ix + 1, iy, seed);
    const double c = latticeValue(ix, iy + 1, seed);
    const double d = latticeValue(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return static_cast<float>(2.0 * (top + (bottom - top) * ty) - 1.0);
}

float fractalNoise(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0.0;
    double norm = 0.0;
    double amplitude = 1.0;
    double frequency = 1.0;
    for (int i = 0; i < octaves; ++i) {
        // A different seed per octave keeps the layers from repeating one pattern at several
        // scales. At least one octave is needed, or norm stays zero.
        sum += amplitude * valueNoise(x * frequency, y * frequency, seed + 1013U * i);
        norm += amplitude;
        amplitude *= 0.5;
        frequency *= 2.0;
    }
    return static_cast<float>(sum / norm);
}

}  // namespace picturegen
