#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/ByteReader.h"

namespace platform::codecs {

// The pixel rows of a BMP file, where the file holds them: three bytes a pixel (blue, green,
// red), the top row at `top`, each row `stride` bytes below the one before (negative when the
// file stores them bottom-up). Only the first 3 × width bytes of a row are pixels.
struct BmpRows {
    const std::uint8_t* top = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

// Checks a complete BMP file image and finds its rows; nothing is copied or converted, so the
// rows are valid for as long as `file` is. Accepted: 24 bits per pixel, uncompressed, rows
// bottom-up (positive height) or top-down (negative height), any information header of at least
// 40 bytes, and every row inside the file. Every failure raises
// EInvalidGraphic("Bitmap image is not valid").
BmpRows ReadBmp(Bytes file);

// Raises the bitmap reader's one error.
[[noreturn]] void RaiseInvalidBitmap();

}  // namespace platform::codecs
