#include <cstdint>

#include "platform/backend/Backend.h"
#include "platform/core/ThrowSite.h"

namespace platform {

// The program is one module, the page's .wasm; an address in it is its own offset.
ThrowSite ModuleSiteOf(const void* address) {
    ThrowSite site;
    if (!address)
        return site;
    site.module = backend::CurrentBackend().ExecutableFileName();
    site.offset = reinterpret_cast<std::uintptr_t>(address);
    return site;
}

}  // namespace platform
