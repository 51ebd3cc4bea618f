#pragma once

#include "platform/codecs/DecodedImage.h"
#include "platform/core/ByteReader.h"

namespace platform::codecs {

// Decodes a complete BMP file image: 24 bits per pixel, uncompressed, rows bottom-up (positive
// height) or top-down (negative height), any information header of at least 40 bytes. Every
// failure raises EInvalidGraphic("Bitmap image is not valid").
DecodedImage DecodeBmp(Bytes file);

// Raises the bitmap reader's one error.
[[noreturn]] void RaiseInvalidBitmap();

}  // namespace platform::codecs
