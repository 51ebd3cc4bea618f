#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The resources carried inside the program: named byte blocks that the build embeds
// (cmake/EmbedResource.cmake). Names are matched without regard to ASCII case.
std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name);

// Maps the pages of a resource's bytes in one go, ahead of a read of all of them: far cheaper
// than a page fault for each page.
void PrefetchResourcePages(std::span<const std::uint8_t> bytes);

// Tells the system that the pages of a resource's bytes will not be read again soon, so it may
// drop them from memory; a later read brings them back from the executable file.
void ReleaseResourcePages(std::span<const std::uint8_t> bytes);

// Made by each embedded resource's registration unit, once, before main.
struct ResourceRegistration {
    ResourceRegistration(const char* name, const unsigned char* data, std::size_t size);
};

// For tests: while alive, the named resource reads as `bytes` instead, or as missing when
// `bytes` is nullopt. Restores what was there before when it ends.
class ScopedResourceOverride {
public:
    ScopedResourceOverride(std::string name, std::optional<std::span<const std::uint8_t>> bytes);
    ~ScopedResourceOverride();
    ScopedResourceOverride(const ScopedResourceOverride&) = delete;
    ScopedResourceOverride& operator=(const ScopedResourceOverride&) = delete;

private:
    std::string name_;
    bool hadPrevious_ = false;
    std::optional<std::span<const std::uint8_t>> previous_;
};

}  // namespace platform
