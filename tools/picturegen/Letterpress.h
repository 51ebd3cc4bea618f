#pragma once

#include "Raster.h"

#include <cstdint>

namespace picturegen {

// Turns the clean, supersampled ink coverage of the forme into what an old letterpress leaves on
// the paper, at the scan's resolution: ink squeezed a little beyond the type's edge, ragged and
// broken edges, uneven inking with pale specks where the ink did not take, and the softness of a
// scanner's optics. The result is the ink's opacity, 0 to 1.
Plane letterpress(const Plane& clean, int factor, std::uint32_t seed);

}  // namespace picturegen
