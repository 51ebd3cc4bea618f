// The program's throws pass through here on their way to the C++ runtime, which lets the fallback
// error box name the place of a failure that carries no message. This unit includes as little as
// it can: the compiler knows the runtime's throw entry under a signature of its own, and the
// definition below must match that one.
#include <dlfcn.h>

#include <cstdlib>

namespace {
thread_local const void* lastThrowAddress = nullptr;
using CxaThrow = void (*)(void*, void*, void (*)(void*));
}  // namespace

namespace platform::detail {
const void* LastThrowAddress() {
    return lastThrowAddress;
}
}  // namespace platform::detail

// The recorded address is the instruction after the call to the runtime's throw, inside the
// function that threw.
extern "C" [[noreturn]] void __cxa_throw(void* object, void* type, void (*destructor)(void*)) {
    lastThrowAddress = __builtin_return_address(0);
    static const auto real = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!real)
        std::abort();
    real(object, type, destructor);
    __builtin_unreachable();
}
