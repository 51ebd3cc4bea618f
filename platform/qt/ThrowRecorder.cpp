// The executable's record of where its throws happen, for the fallback error box, which names the
// place of a failure that carries no message. Linked into executables only (RecordThrowSites in
// CMakeLists.txt), which redirect their calls of the runtime's throw entry here with the linker's
// --wrap; libraries and tools keep the runtime's own.
#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "platform/core/ThrowSite.h"

namespace {

thread_local const void* lastThrowAddress = nullptr;

platform::ThrowSite LastThrowSite() {
    platform::ThrowSite site;
    Dl_info info{};
    if (!lastThrowAddress || !dladdr(lastThrowAddress, &info))
        return site;
    std::string path = info.dli_fname ? info.dli_fname : "";
    if (path.empty()) {
        // The main program's link-map entry has no name of its own.
        char buffer[4096];
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n > 0)
            path.assign(buffer, static_cast<std::size_t>(n));
    }
    site.module = path.substr(path.find_last_of('/') + 1);
    site.offset = reinterpret_cast<std::uintptr_t>(lastThrowAddress) -
                  reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    return site;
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
