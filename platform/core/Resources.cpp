/*
 * Resolves resource names to byte spans from overrides, one installed source and registered
 * blocks. Names are upper-cased both when stored and when looked up, so the tables share one key
 * form. The tables hold spans, not copies, so whoever supplies bytes must keep them alive while
 * the entry stands. The source and the registered blocks also decide which bytes are permanent and
 * which pages may be released.
 */
#include "platform/core/Resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace platform {
namespace {

// The lambda takes unsigned char because toupper is undefined for negative char values.
std::string upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// An entry: the bytes, or missing (an override that hides a resource).
using Entry = std::optional<std::span<const std::uint8_t>>;
using Table = std::map<std::string, Entry>;

// Function-local so that registration units running before main find them constructed.
Table& registered() {
    static Table resources;
    return resources;
}
Table& overrides() {
    static Table resources;
    return resources;
}
ResourceSource*& systemSource() {
    static ResourceSource* source = nullptr;
    return source;
}

}  // namespace

void ResourceSource::ReleasePages(std::span<const std::uint8_t>) {}
bool ResourceSource::Holds(std::span<const std::uint8_t>) const {
    return false;
}
bool ResourceSource::Arrived(std::span<const std::uint8_t>) {
    return true;
}

bool BlockContains(std::span<const std::uint8_t> block, std::span<const std::uint8_t> bytes) {
    // As integers: the two spans may belong to unrelated objects.
    const auto begin = reinterpret_cast<std::uintptr_t>(block.data());
    const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
    // Comparing with the space left avoids a sum of address and length that could wrap: in a block
    // at 1000 of size 100, bytes at 1090 have 10 left, so a length of 20 fails.
    return at >= begin && at <= begin + block.size() && bytes.size() <= begin + block.size() - at;
}

ResourceSource* SetResourceSource(ResourceSource* source) {
    return std::exchange(systemSource(), source);
}

ResourceRegistration::ResourceRegistration(const char* name, const unsigned char* data,
                                           std::size_t size) {
    registered()[upper(name)] = std::span<const std::uint8_t>(data, size);
}

std::optional<std::span<const std::uint8_t>> FindProgramResource(std::string_view name) {
    const std::string key = upper(name);
    // An entry holding nullopt is returned as it is, which ends the search and hides the same name
    // further down.
    if (const auto it = overrides().find(key); it != overrides().end())
        return it->second;
    if (ResourceSource* source = systemSource()) {
        if (auto found = source->Find(key))
            return found;
    }
    if (const auto it = registered().find(key); it != registered().end())
        return it->second;
    return std::nullopt;
}

bool LastsForTheProgram(std::span<const std::uint8_t> bytes) {
    for (const auto& [name, entry] : registered()) {
        if (entry && BlockContains(*entry, bytes))
            return true;
    }
    const ResourceSource* source = systemSource();
    return source && source->Holds(bytes);
}

bool ProgramBytesArrived(std::span<const std::uint8_t> bytes) {
    ResourceSource* source = systemSource();
    // Arrived is asked only after Holds has said yes, as its contract covers just the source's own
    // blocks.
    return !source || !source->Holds(bytes) || source->Arrived(bytes);
}

ReleasePagesAfterUse::~ReleasePagesAfterUse() {
    // Only the program's own blocks: dropping the pages of other memory would lose what it holds.
    ResourceSource* source = systemSource();
    if (source && LastsForTheProgram(bytes_))
        source->ReleasePages(bytes_);
}

ScopedResourceOverride::ScopedResourceOverride(std::string name,
                                               std::optional<std::span<const std::uint8_t>> bytes)
    : name_(upper(name)) {
    auto& t = overrides();
    // The separate flag is needed because previous_ is also nullopt when the earlier override hid
    // the resource.
    if (const auto it = t.find(name_); it != t.end()) {
        hadPrevious_ = true;
        previous_ = it->second;
    }
    t[name_] = bytes;
}

// Overrides of one name must end in reverse order, as each puts back what it found when it began.
ScopedResourceOverride::~ScopedResourceOverride() {
    if (hadPrevious_) {
        overrides()[name_] = previous_;
    } else {
        overrides().erase(name_);
    }
}

}  // namespace platform
