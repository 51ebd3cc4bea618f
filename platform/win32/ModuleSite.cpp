/*
 * Turns an address into its module's file name and an offset from the load address, which stays
 * the same wherever the module is loaded.
 */
#include "platform/core/ThrowSite.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/WinApi.h"

namespace platform {

ThrowSite ModuleSiteOf(const void* address) {
    ThrowSite site;
    HMODULE module = nullptr;
    // The lookup adds no reference to the module, so there is none to release; a null address or
    // one outside any module returns the site as constructed.
    if (!address || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                            GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                        static_cast<LPCWSTR>(address), &module))
        return site;
    site.module = win32::Narrow(win32::FileNameOf(win32::ModulePath(module)));
    // A module's handle is its load address.
    site.offset =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module);
    return site;
}

}  // namespace platform
