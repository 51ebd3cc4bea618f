/*
 * Turns an address into its module's file name and the offset from that module's load base, which
 * does not depend on where the module was loaded. A null address, or one dladdr cannot place,
 * gives a default ThrowSite.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "platform/core/ThrowSite.h"

namespace platform {

ThrowSite ModuleSiteOf(const void* address) {
    ThrowSite site;
    Dl_info info{};
    if (!address || !dladdr(address, &info))
        return site;
    std::string path = info.dli_fname ? info.dli_fname : "";
    if (path.empty()) {
        // The main program's link-map entry has no name of its own.
        char buffer[4096];
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        // readlink adds no terminator, so the count sets the length.
        if (n > 0)
            path.assign(buffer, static_cast<std::size_t>(n));
    }
    site.module = path.substr(path.find_last_of('/') + 1);
    site.offset = reinterpret_cast<std::uintptr_t>(address) -
                  reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    return site;
}

}  // namespace platform
