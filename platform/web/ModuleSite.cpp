#include "platform/backend/Backend.h"
#include "platform/core/ThrowSite.h"

namespace platform {

// The program is one module, the page's .wasm, whose code has no addresses a program can read:
// any address of it lies in that module, at an offset no one can tell.
ThrowSite ModuleSiteOf(const void* address) {
    ThrowSite site;
    if (!address)
        return site;
    site.module = backend::CurrentBackend().ExecutableFileName();
    return site;
}

}  // namespace platform
