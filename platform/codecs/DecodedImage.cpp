#include "platform/codecs/DecodedImage.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform::codecs {

void FreePixels(void* pixels) noexcept {
    std::free(pixels);
}

std::uint32_t* TryAllocatePixels(std::size_t count) noexcept {
    // The JPEG decoder allocates from plain C code, and both kinds of buffer are released by the
    // same FreePixels.
    void* memory = std::malloc(count * sizeof(std::uint32_t));
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // A large buffer is fresh pages, each first touched while its rows are decoded; making them
    // all in one step instead saves a fault a page, about half the decode of the scan
    // (docs/measurements.md). Where the kernel predates the advice it is refused, and the pages
    // come one by one as before.
    constexpr std::size_t kFreshPagesFrom = 256 * 1024;
    if (memory && count * sizeof(std::uint32_t) >= kFreshPagesFrom) {
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto start = reinterpret_cast<std::uintptr_t>(memory);
        const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
        const std::uintptr_t end = (start + count * sizeof(std::uint32_t)) & ~(page - 1);
        if (end > begin)
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    }
#endif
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
