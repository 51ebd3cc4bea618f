#pragma once

#include "Raster.h"

#include <cstdint>
#include <vector>

namespace picturegen {

// The background scan as a baseline JFIF file: 4:2:0, fine custom quantisation, one restart
// interval per row of MCUs, Huffman tables optimised for this picture, one interleaved scan.
// Throws std::runtime_error with libjpeg's message if compression fails.
std::vector<std::uint8_t> encodeScan(const RgbImage& page);

// Decodes a JPEG file exactly as the program will show it: full size, floating-point inverse DCT,
// smooth chroma upsampling, RGB out. The inner-disk pictures are cut from this decoding so that
// picture 1 matches the displayed scan pixel for pixel.
RgbImage decodeScan(const std::vector<std::uint8_t>& file);

}  // namespace picturegen
