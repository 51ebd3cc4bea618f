#include "platform/web/WebResources.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/Resources.h"

extern "C" {
// The stored layout the page fetched, copied into the module's memory at the first call (the
// page then lets go of its own copy); null when the page carries none. `size` receives its length.
const std::uint8_t* web_stored_layout(std::uint32_t* size);
// Whether the layout's bytes from `offset`, `length` of them, are in place; when not, the page
// notes them as wanted.
int web_stored_bytes_arrived(std::uint32_t offset, std::uint32_t length);
int web_stored_bytes_wanted();
// Starts bringing the wanted bytes into place for the form and returns at once: a StoredBytes
// event says when they are there or cannot come.
void web_request_stored_bytes(int form);
}

namespace platform::web {
namespace {

class PageResources : public ResourceSource {
public:
    std::optional<std::span<const std::uint8_t>> Find(std::string_view name) override {
        if (name != "TFORM1")
            return std::nullopt;
        if (layout_.empty()) {
            std::uint32_t size = 0;
            const std::uint8_t* bytes = web_stored_layout(&size);
            if (!bytes)
                return std::nullopt;
            layout_ = {bytes, size};
        }
        return layout_;
    }

    bool Holds(std::span<const std::uint8_t> bytes) const override {
        return !layout_.empty() && BlockContains(layout_, bytes);
    }

    bool Arrived(std::span<const std::uint8_t> bytes) override {
        const auto offset = static_cast<std::uint32_t>(bytes.data() - layout_.data());
        return web_stored_bytes_arrived(offset, static_cast<std::uint32_t>(bytes.size())) != 0;
    }

private:
    std::span<const std::uint8_t> layout_;
};

}  // namespace

void InstallPageResources() {
    static PageResources source;
    SetResourceSource(&source);
}

bool StoredBytesWanted() {
    return web_stored_bytes_wanted() != 0;
}

void RequestStoredBytes(int form) {
    web_request_stored_bytes(form);
}

}  // namespace platform::web
