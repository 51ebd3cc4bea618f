#include "platform/core/Resources.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace platform {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// A resource entry: the bytes, or missing (an override that hides a resource).
using Entry = std::optional<std::span<const std::uint8_t>>;

// Function-local so that registration units running before main find it constructed.
std::map<std::string, Entry>& table() {
    static std::map<std::string, Entry> resources;
    return resources;
}

}  // namespace

ResourceRegistration::ResourceRegistration(const char* name, const unsigned char* data,
                                           std::size_t size) {
    table()[upper(name)] = std::span<const std::uint8_t>(data, size);
}

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name) {
    const auto it = table().find(upper(name));
    if (it == table().end())
        return std::nullopt;
    return it->second;
}

namespace {
// The whole pages that lie inside `bytes`: a page shared with other data is left alone.
std::span<std::uint8_t> WholePages(std::span<const std::uint8_t> bytes) {
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    auto end = begin + bytes.size();
    begin = (begin + pageSize - 1) / pageSize * pageSize;
    end = end / pageSize * pageSize;
    if (end <= begin)
        return {};
    return {reinterpret_cast<std::uint8_t*>(begin), end - begin};
}
}  // namespace

void PrefetchResourcePages(std::span<const std::uint8_t> bytes) {
#ifdef MADV_POPULATE_READ
    const auto pages = WholePages(bytes);
    // Only a hint: on a kernel without it nothing happens and the pages fault in as read.
    if (!pages.empty())
        madvise(pages.data(), pages.size(), MADV_POPULATE_READ);
#else
    (void)bytes;
#endif
}

void ReleaseResourcePages(std::span<const std::uint8_t> bytes) {
    const auto pages = WholePages(bytes);
    // The pages are clean, file-backed and read-only, so dropping them loses nothing.
    if (!pages.empty())
        madvise(pages.data(), pages.size(), MADV_DONTNEED);
}

ScopedResourceOverride::ScopedResourceOverride(std::string name,
                                               std::optional<std::span<const std::uint8_t>> bytes)
    : name_(upper(name)) {
    auto& t = table();
    const auto it = t.find(name_);
    if (it != t.end()) {
        hadPrevious_ = true;
        previous_ = it->second;
    }
    t[name_] = bytes;
}

ScopedResourceOverride::~ScopedResourceOverride() {
    if (hadPrevious_) {
        table()[name_] = previous_;
    } else {
        table().erase(name_);
    }
}

}  // namespace platform
