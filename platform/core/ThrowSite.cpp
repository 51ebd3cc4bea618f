#include "platform/core/ThrowSite.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace platform::detail {
// Defined beside the runtime hook (ThrowHook.cpp), which records it.
const void* LastThrowAddress();
}  // namespace platform::detail

namespace platform {

ThrowSite LastThrowSite() {
    ThrowSite site;
    Dl_info info{};
    if (detail::LastThrowAddress() && dladdr(detail::LastThrowAddress(), &info)) {
        std::string path = info.dli_fname ? info.dli_fname : "";
        if (path.empty()) {
            // The main program's link-map entry has no name of its own.
            char buffer[4096];
            const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
            if (n > 0)
                path.assign(buffer, static_cast<std::size_t>(n));
        }
        const auto slash = path.find_last_of('/');
        site.module = slash == std::string::npos ? path : path.substr(slash + 1);
        site.offset = reinterpret_cast<std::uintptr_t>(detail::LastThrowAddress()) -
                      reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    return site;
}

std::string CurrentExceptionClassName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return "";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type->name();
}

}  // namespace platform
