#pragma once

#include <cstdint>
#include <random>

namespace picturegen {

// Every random choice of the artwork goes through this class, so that the picture set is the same
// on every run and every standard library: the engine's raw output is specified by the standard,
// the library's distributions are not, so the mapping to numbers is our own.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : engine_(seed) {}

    std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }
    // Uniform in [0, 1) with 24 bits of resolution.
    double uniform() { return static_cast<double>(next() >> 8) * (1.0 / 16777216.0); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform integer in [0, n) for small n.
    int below(int n) { return static_cast<int>(uniform() * n); }
    // Standard normal by the Box-Muller transform.
    double gauss();

private:
    std::mt19937 engine_;
};

// Smooth noise fields are hashed from the lattice coordinates rather than drawn from a sequence,
// so a field can be evaluated anywhere, in any order, with the same result.
float latticeValue(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Value noise in [-1, 1] with one lattice cell per unit.
float valueNoise(double x, double y, std::uint32_t seed);
// Sum of octaves of value noise, normalised to about [-1, 1].
float fractalNoise(double x, double y, int octaves, std::uint32_t seed);

}  // namespace picturegen
