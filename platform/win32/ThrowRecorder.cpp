// The executable's record of where its throws happen, for the fallback error box, which names the
// place of a failure that carries no message. Linked into executables only (record_throw_sites in
// CMakeLists.txt), which redirect their calls of the runtime's throw entry here with the linker's
// --wrap; libraries and tools keep the runtime's own.
#include <string>

#include "platform/core/ThrowSite.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/WinApi.h"

namespace {

thread_local const void* lastThrowAddress = nullptr;

platform::ThrowSite LastThrowSite() {
    platform::ThrowSite site;
    HMODULE module = nullptr;
    if (!lastThrowAddress || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                                     GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                                 static_cast<LPCWSTR>(lastThrowAddress), &module))
        return site;
    site.module =
        platform::win32::Narrow(platform::win32::FileNameOf(platform::win32::ModulePath(module)));
    // A module's handle is its load address.
    site.offset = reinterpret_cast<std::uintptr_t>(lastThrowAddress) -
                  reinterpret_cast<std::uintptr_t>(module);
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
