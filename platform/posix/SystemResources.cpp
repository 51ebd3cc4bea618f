#include "platform/posix/SystemResources.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/core/Resources.h"

namespace platform::posix {
namespace {

class PageReleasingSource : public ResourceSource {
public:
    // The embedded blocks are found in the registered table; the system keeps none of its own.
    std::optional<std::span<const std::uint8_t>> Find(std::string_view) override {
        return std::nullopt;
    }

    void ReleasePages(std::span<const std::uint8_t> bytes) override {
        // Only the whole pages that lie inside `bytes`: a page shared with other data stays. They
        // are clean, file-backed and read-only, so dropping them loses nothing.
        const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
        auto end = begin + bytes.size();
        begin = (begin + pageSize - 1) / pageSize * pageSize;
        end = end / pageSize * pageSize;
        if (end > begin)
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    }
};

}  // namespace

void InstallSystemResources() {
    static PageReleasingSource source;
    SetResourceSource(&source);
}

}  // namespace platform::posix
