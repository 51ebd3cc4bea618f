#pragma once

#include "Raster.h"

#include <cstdint>
#include <vector>

namespace picturegen {

// A complete 24-bit uncompressed bottom-up BMP file of the picture, at 72 dots per inch. Each row
// is filled up to a multiple of four bytes, with zeros or, when noisyFill is set, with arbitrary
// bytes drawn from fillSeed, which a reader must ignore.
std::vector<std::uint8_t> encodeBmp(const RgbImage& picture, bool noisyFill,
                                    std::uint32_t fillSeed);

}  // namespace picturegen
