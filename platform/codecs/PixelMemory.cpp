#include "platform/codecs/PixelMemory.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CIPHERDISK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CIPHERDISK_ASAN 1
#endif
#ifdef CIPHERDISK_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform::codecs {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Room for every picture of the program (about 11 MB) with some to spare.
constexpr std::size_t kRegionSize = std::size_t{16} << 20;
constexpr std::size_t kAlignment = 64;
// A poisoned gap after each buffer, so that an overrun reaches poisoned memory under the sanitizer.
#ifdef CIPHERDISK_ASAN
constexpr std::size_t kGap = kAlignment;
#else
constexpr std::size_t kGap = 0;
#endif

struct Region {
    std::uint8_t* base = nullptr;
    std::size_t used = 0;
    std::size_t live = 0;  // buffers handed out and not yet freed

    bool Holds(const void* p) const {
        const auto* b = static_cast<const std::uint8_t*>(p);
        return base && b >= base && b < base + kRegionSize;
    }
};

std::mutex lock;
Region region;

std::uint8_t* MapRegion() {
#if defined(__linux__)
    // Mapped a huge page larger than needed, then trimmed to a huge-page-aligned start.
    void* raw = mmap(nullptr, kRegionSize + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<std::uint8_t*>(raw);
    auto* aligned = reinterpret_cast<std::uint8_t*>(
        (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) / kHugePage * kHugePage);
    if (aligned > start)
        munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail =
        static_cast<std::size_t>(start + kRegionSize + kHugePage - (aligned + kRegionSize));
    if (tail)
        munmap(aligned + kRegionSize, tail);
    madvise(aligned, kRegionSize, MADV_HUGEPAGE);
    POISON(aligned, kRegionSize);
    return aligned;
#else
    return nullptr;
#endif
}

// Gives the used part back to the system; the region stays reserved.
void ResetRegion() {
#if defined(__linux__)
    if (region.used)
        madvise(region.base, region.used, MADV_DONTNEED);
#endif
    POISON(region.base, kRegionSize);
    region.used = 0;
}

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) noexcept {
    if (bytes == 0)
        bytes = 1;
    const std::size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (rounded < bytes || rounded > kRegionSize)
        return std::malloc(bytes);
    const std::lock_guard<std::mutex> guard(lock);
    if (!region.base)
        region.base = MapRegion();
    if (region.base && kRegionSize - region.used >= rounded + kGap) {
        std::uint8_t* p = region.base + region.used;
        region.used += rounded + kGap;
        ++region.live;
        UNPOISON(p, bytes);
        return p;
    }
    return std::malloc(bytes);
}

void FreePixelMemory(void* memory) noexcept {
    if (!memory)
        return;
    const std::lock_guard<std::mutex> guard(lock);
    if (!region.Holds(memory)) {
        std::free(memory);
        return;
    }
    // The buffer's size is not kept; poisoning its first byte is enough to catch a use after free
    // of the buffer's start, and the whole region is poisoned again once it is empty.
    POISON(memory, 1);
    if (--region.live == 0)
        ResetRegion();
}

}  // namespace platform::codecs
