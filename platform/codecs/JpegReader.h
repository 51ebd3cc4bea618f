#pragma once

#include "platform/codecs/DecodedImage.h"
#include "platform/core/ByteReader.h"

namespace platform::codecs {

struct JpegHeader {
    int width = 0;
    int height = 0;
};

// Reads the header of a JPEG file image up to its first scan, decoding no pixel.
JpegHeader ReadJpegHeader(Bytes file);

// Decodes a JPEG file image with libjpeg: scale 1/1, floating-point inverse DCT, smooth chroma
// upsampling, block smoothing, RGB output without colour quantisation, no marker saved. Warnings
// are ignored; any error raises EJPEG("JPEG error #<libjpeg's message number>"). A progressive
// file of more than 500 scans is refused with JERR_BAD_PROGRESSION.
DecodedImage DecodeJpeg(Bytes file);

// Raises EJPEG for one of libjpeg's message numbers (J_MESSAGE_CODE).
[[noreturn]] void RaiseJpegError(int messageCode);

}  // namespace platform::codecs
