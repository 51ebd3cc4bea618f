#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace platform {

// Where a failure was thrown: the module's file name (without directory) and the address
// relative to the module's load address. The fallback error box names it for failures that are
// not Exceptions and so carry no message of their own.
struct ThrowSite {
    std::string module;
    std::uintptr_t offset = 0;
};

// A failure taken in hand inside its catch block, with what the fallback box needs read at that
// moment: a report made later (after a paint, say) names this failure's own class and site even if
// other throws have happened since.
struct CaughtFailure {
    std::exception_ptr failure;
    std::string className;  // demangled; "" when unknown
    ThrowSite site;         // empty when the program records no throw sites
};

// Call only inside a catch block.
CaughtFailure CaptureCurrentFailure();

// Where `address` lies: its module's file name and its offset from the module's load address;
// empty when no module holds it. The back end supplies it, as the system knows its modules.
ThrowSite ModuleSiteOf(const void* address);

// The executable's throw recorder (ThrowRecorder.cpp, linked by record_throw_sites in the back
// ends' CMake files) installs the function that tells where the thread's most recent throw
// happened. Libraries and tools have none, and then sites stay empty.
using ThrowSiteSource = ThrowSite (*)();
void SetThrowSiteSource(ThrowSiteSource source);

}  // namespace platform
