#include "platform/graphics/PixelImage.h"

#include <new>

namespace platform {

QImage AdoptPixels(codecs::DecodedImage decoded) {
    std::uint32_t* const pixels = decoded.pixels.get();
    QImage image(reinterpret_cast<uchar*>(pixels), decoded.width, decoded.height,
                 qsizetype{decoded.width} * 4, QImage::Format_RGB32, codecs::FreePixels, pixels);
    // A null image has not taken the buffer, which then stays with `decoded` and is freed there.
    if (image.isNull())
        throw std::bad_alloc();
    decoded.pixels.release();
    return image;
}

}  // namespace platform
