#pragma once

#include "Raster.h"
#include "Typefaces.h"

namespace picturegen {

// The page as the scanner delivers it, before compression: paper, the verso showing through, the
// letterpress print and the scanner's noise, 479 x 432 pixels.
RgbImage scanPage(const Typefaces& faces);

}  // namespace picturegen
