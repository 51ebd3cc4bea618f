#pragma once

#include "Geometry.h"
#include "Raster.h"

namespace picturegen {

// The key colour of the inner-disk pictures: everything outside the cut is this pure red.
inline constexpr std::uint8_t kKey[3] = {255, 0, 0};

// The inner-disk picture that `plan` describes, made from the decoded scan: the inner disk turned
// clockwise by (plan.step - 1) x 15 degrees about the disk centre and cut along a circle. Unturned,
// the print is copied pixel for pixel; turned, it is resampled bicubically. Pixels on the cut are
// blended with the key colour by the share of their area inside the circle.
RgbImage cutInnerDisk(const RgbImage& scan, const PicturePlan& plan);

// Turns a picture clockwise by quarterTurns right angles, pixel for pixel.
RgbImage quarterTurn(const RgbImage& picture, int quarterTurns);

}  // namespace picturegen
