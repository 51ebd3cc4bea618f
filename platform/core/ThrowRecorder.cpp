// The executable's record of where its throws happen, for the fallback error box, which names the
// place of a failure that carries no message. Linked into executables only (record_throw_sites in
// the back ends' CMakeLists.txt), which redirect their calls of the runtime's throw entry here
// with the linker's --wrap; libraries and tools keep the runtime's own. Where an address lies is
// the back end's to say (ModuleSiteOf).
#include "platform/core/ThrowSite.h"

namespace {

thread_local const void* lastThrowAddress = nullptr;

platform::ThrowSite LastThrowSite() {
    return lastThrowAddress ? platform::ModuleSiteOf(lastThrowAddress) : platform::ThrowSite{};
}

const bool installed = [] {
    platform::SetThrowSiteSource(&LastThrowSite);
    return true;
}();

}  // namespace

extern "C" [[noreturn]] void __real___cxa_throw(void* object, void* type,
                                                void (*destructor)(void*));

// The recorded address is the instruction after the call of the throw entry, inside the function
// that threw.
extern "C" [[noreturn]] void __wrap___cxa_throw(void* object, void* type,
                                                void (*destructor)(void*)) {
    lastThrowAddress = __builtin_return_address(0);
    __real___cxa_throw(object, type, destructor);
}
