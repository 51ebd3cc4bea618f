#include "platform/codecs/SystemPages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform::codecs {
namespace {

struct Search {
    std::uintptr_t inside;  // an address inside the library's code
    std::uintptr_t own;     // an address inside the caller's code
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

int ReleaseIfHolding(dl_phdr_info* object, std::size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    // The main program (no name) or a library that also holds the caller's code carries more than
    // the library: its constant data may be pictures still in use.
    if (!Contains(object, search->inside))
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

bool ReleaseLibraryPages(std::uintptr_t inside, std::uintptr_t own) noexcept {
    Search search{inside, own, false};
    dl_iterate_phdr(&ReleaseIfHolding, &search);
    return search.released;
}

void MakePagesNow(void* memory, std::size_t bytes) noexcept {
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    // A kernel that predates the advice refuses it.
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    static_cast<void>(memory);
    static_cast<void>(bytes);
#endif
}

}  // namespace platform::codecs
