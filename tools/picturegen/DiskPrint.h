#pragma once

#include "Raster.h"
#include "Typefaces.h"

namespace picturegen {

// The print is drawn this many times finer than the scan, so that the letterpress roughening
// happens below the scan's pixel size.
inline constexpr int kSupersample = 4;

struct PrintLayers {
    // Clean ink coverage of the recto (the disk figure and the plate number), 0 to 1, at
    // kSupersample times the scan's resolution.
    Plane ink;
    // Coverage of the verso's text as it shows through the leaf: mirrored, at scan resolution.
    Plane showThrough;
};

PrintLayers drawPrint(const Typefaces& faces);

}  // namespace picturegen
