#include "platform/codecs/DecodedImage.h"

#include <cstdlib>
#include <new>

#include "platform/codecs/SystemPages.h"

namespace platform::codecs {

void FreePixels(void* pixels) noexcept {
    std::free(pixels);
}

std::uint32_t* TryAllocatePixels(std::size_t count) noexcept {
    // The JPEG decoder allocates from plain C code, and both kinds of buffer are released by the
    // same FreePixels.
    void* memory = std::malloc(count * sizeof(std::uint32_t));
    // A large buffer is fresh pages, each first touched while its rows are decoded; making them
    // all in one step instead saves a fault a page, about half the decode of the scan
    // (docs/measurements.md).
    constexpr std::size_t kFreshPagesFrom = 256 * 1024;
    if (memory && count * sizeof(std::uint32_t) >= kFreshPagesFrom)
        MakePagesNow(memory, count * sizeof(std::uint32_t));
    return static_cast<std::uint32_t*>(memory);
}

PixelBuffer AllocatePixels(int width, int height) {
    std::uint32_t* memory =
        TryAllocatePixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!memory)
        throw std::bad_alloc();
    return PixelBuffer(memory);
}

}  // namespace platform::codecs
