#pragma once

#include "Raster.h"

#include <QImage>

namespace picturegen {

// The program's icon at size x size pixels: the printed disk of the decoded scan, reduced with an
// area filter and set on a transparent ground (32-bit ARGB, not premultiplied).
QImage makeIcon(const RgbImage& scan, int size);

}  // namespace picturegen
