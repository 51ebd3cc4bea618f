#include "platform/codecs/DecodedImage.h"

#include <cstdlib>
#include <new>

namespace platform::codecs {

void FreePixels(void* pixels) noexcept {
    std::free(pixels);
}

PixelBuffer AllocatePixels(int width, int height) {
    // The JPEG decoder allocates from plain C code, and both kinds of buffer are released by the
    // same FreePixels.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    void* memory = std::malloc(count * sizeof(std::uint32_t));
    if (!memory)
        throw std::bad_alloc();
    return PixelBuffer(static_cast<std::uint32_t*>(memory));
}

}  // namespace platform::codecs
