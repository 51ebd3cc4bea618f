#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The resources carried inside the program: named, read-only byte blocks. Names are matched
// without regard to ASCII case. They are found, in this order, among the test overrides, from the
// system's own resources (the back end's source, where the system has them), and among the blocks
// the build registers (cmake/EmbedResource.cmake).
std::optional<std::span<const std::uint8_t>> FindProgramResource(std::string_view name);

// Whether `bytes` lie wholly inside a resource built into the program (a registered block or one
// of the system's), which stays in place, unchanged, for as long as the program runs; a reader
// may then keep pointing into them instead of copying. A test override's bytes do not count.
bool LastsForTheProgram(std::span<const std::uint8_t> bytes);
// Whether `bytes`, which are about to be read for the first time, are in place: the system may
// have handed over a block built into the program before all of its bytes arrived, and then has
// the window painted again once they have. Bytes from anywhere else are there already.
bool ProgramBytesArrived(std::span<const std::uint8_t> bytes);
// Whether `bytes` lie wholly inside `block`, compared as addresses.
bool BlockContains(std::span<const std::uint8_t> block, std::span<const std::uint8_t> bytes);

// The system's side of resources, installed by the back end.
class ResourceSource {
public:
    virtual std::optional<std::span<const std::uint8_t>> Find(std::string_view name) = 0;
    // Lets the system drop the pages that lie wholly inside `bytes` from memory; a later read
    // brings them back from the executable file. By default nothing happens.
    virtual void ReleasePages(std::span<const std::uint8_t> bytes);
    // Whether `bytes` lie wholly inside a block this source has found. By default none.
    virtual bool Holds(std::span<const std::uint8_t> bytes) const;
    // Whether `bytes`, inside a block this source has found, are in place. A system that hands a
    // block over before all of it has arrived (a page that fetches a picture's rows after the
    // window shows) answers false until they have, and then paints again what needed them; by
    // default every byte is there from the start.
    virtual bool Arrived(std::span<const std::uint8_t> bytes);

protected:
    ~ResourceSource() = default;
};
// Installs `source` (null: none) and returns the one it replaces.
ResourceSource* SetResourceSource(ResourceSource* source);

// Once a resource's bytes have been read, its stored pages need not stay in memory until they are
// read again: this releases them when it goes out of scope. Only the pages of a block built into
// the program (LastsForTheProgram) are released; a later read brings them back unchanged.
class ReleasePagesAfterUse {
public:
    explicit ReleasePagesAfterUse(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    ~ReleasePagesAfterUse();
    ReleasePagesAfterUse(const ReleasePagesAfterUse&) = delete;
    ReleasePagesAfterUse& operator=(const ReleasePagesAfterUse&) = delete;

private:
    std::span<const std::uint8_t> bytes_;
};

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
