#include "platform/codecs/DecoderPages.h"

#include <atomic>
#include <cstdint>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform::codecs {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

struct Search {
    std::uintptr_t decoder;  // an address inside the decoder's code
    std::uintptr_t own;      // an address inside this function's code
    bool released;
};

bool Contains(const dl_phdr_info* object, std::uintptr_t address) {
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && address >= start && address - start < segment.p_memsz)
            return true;
    }
    return false;
}

int ReleaseIfDecoder(dl_phdr_info* object, std::size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    // The main program (no name) or a library that also holds this code carries more than the
    // decoder: its constant data may be pictures still in use.
    if (!Contains(object, search->decoder))
        return 0;
    if (object->dlpi_name == nullptr || object->dlpi_name[0] == '\0' ||
        Contains(object, search->own))
        return 1;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0 || segment.p_memsz == 0)
            continue;
        // Each loadable segment is mapped from whole pages of its own.
        const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
        const std::uintptr_t begin = start & ~(page - 1);
        const std::uintptr_t end = (start + segment.p_memsz + page - 1) & ~(page - 1);
        // Unwritten pages of a file's private mapping: dropping them loses nothing.
        if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0)
            search->released = true;
    }
    return 1;
}

}  // namespace

bool ReleaseJpegDecoderPages() noexcept {
    Search search{reinterpret_cast<std::uintptr_t>(&jpeg_read_scanlines),
                  reinterpret_cast<std::uintptr_t>(&ReleaseJpegDecoderPages), false};
    dl_iterate_phdr(&ReleaseIfDecoder, &search);
    return search.released;
}
#else
bool ReleaseJpegDecoderPages() noexcept {
    // Here the decoder is part of the program's own image, or has no pages of its own to hand
    // back.
    return false;
}
#endif

void ReleaseJpegDecoderPagesOnce() noexcept {
    // The decoder's code, most of it mapped in around the pages it ran, would stay resident for
    // the rest of the program's life; handed back after the scan, the peak is lower for a few
    // system calls (docs/measurements.md).
    static std::atomic<bool> done{false};
    if (!done.exchange(true))
        ReleaseJpegDecoderPages();
}

}  // namespace platform::codecs
