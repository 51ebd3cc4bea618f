#pragma once

#include "Raster.h"

#include <cstdint>

namespace picturegen {

// A colour picture in floating point, each channel 0 to 255.
struct ColourPlanes {
    Plane red;
    Plane green;
    Plane blue;

    ColourPlanes(int w, int h) : red(w, h), green(w, h), blue(w, h) {}
};

// An old rag-paper leaf as the scanner sees it: yellowed, unevenly formed, with laid and chain
// lines, loose fibres, foxing spots, a water stain and the shadow of the binding at its left.
ColourPlanes makePaper(int width, int height, std::uint32_t seed);

}  // namespace picturegen
