#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Where the failure now being handled was thrown: the module's file name (without directory)
// and the address relative to the module's load address. Filled for every C++ throw made by the
// program's own code; used by the fallback error box, which reports failures that are not
// Exceptions and so carry no message of their own.
struct ThrowSite {
    std::string module;
    std::uintptr_t offset = 0;
};

ThrowSite LastThrowSite();

// The class name of the exception now being handled (demangled), or "" outside a handler.
std::string CurrentExceptionClassName();

}  // namespace platform
