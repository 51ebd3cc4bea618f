#include "platform/codecs/PixelMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CIPHERDISK_PLAIN_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CIPHERDISK_PLAIN_HEAP 1
#endif

namespace platform::codecs {

#ifdef CIPHERDISK_PLAIN_HEAP

// Under the address sanitizer every buffer comes from the ordinary heap, where overruns are
// caught.
void* AllocatePixelMemory(std::size_t bytes) noexcept {
    return std::malloc(bytes ? bytes : 1);
}
void FreePixelMemory(void* memory) noexcept {
    std::free(memory);
}

#else

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kBlockSize = std::size_t{16} << 20;
constexpr std::size_t kAlignment = 64;

struct Block {
    std::uint8_t* base = nullptr;
    std::size_t size = 0;
    std::size_t used = 0;
    std::size_t live = 0;  // buffers handed out and not yet freed
};

std::mutex lock;
std::vector<Block>& blocks() {
    static std::vector<Block> all;
    return all;
}

// A fresh mapping of at least `bytes`, aligned to a huge page so that the system can back it with
// huge pages.
Block MapBlock(std::size_t bytes) {
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        return {};
    auto* start = static_cast<std::uint8_t*>(raw);
    auto* aligned = reinterpret_cast<std::uint8_t*>(
        (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) / kHugePage * kHugePage);
    if (aligned > start)
        munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail = static_cast<std::size_t>(start + size + kHugePage - (aligned + size));
    if (tail)
        munmap(aligned + size, tail);
    madvise(aligned, size, MADV_HUGEPAGE);
    return {aligned, size, 0, 0};
}

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) noexcept {
    if (bytes == 0)
        bytes = 1;
    const std::size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (rounded < bytes)
        return nullptr;
    try {
        const std::lock_guard<std::mutex> guard(lock);
        auto& all = blocks();
        for (Block& b : all) {
            if (b.size - b.used >= rounded) {
                void* p = b.base + b.used;
                b.used += rounded;
                ++b.live;
                return p;
            }
        }
        Block fresh = MapBlock(rounded > kBlockSize / 2 ? rounded : kBlockSize);
        if (!fresh.base)
            return nullptr;
        fresh.used = rounded;
        fresh.live = 1;
        all.push_back(fresh);
        return fresh.base;
    } catch (...) {
        return nullptr;
    }
}

void FreePixelMemory(void* memory) noexcept {
    if (!memory)
        return;
    const std::lock_guard<std::mutex> guard(lock);
    auto& all = blocks();
    const auto* p = static_cast<const std::uint8_t*>(memory);
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (p >= it->base && p < it->base + it->size) {
            if (--it->live == 0) {
                munmap(it->base, it->size);
                all.erase(it);
            }
            return;
        }
    }
}

#endif

}  // namespace platform::codecs
