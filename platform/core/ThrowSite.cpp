#include "platform/core/ThrowSite.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace platform {
namespace {

std::atomic<ThrowSiteSource> siteSource{nullptr};

std::string CurrentExceptionClassName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return "";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type->name();
}

}  // namespace

void SetThrowSiteSource(ThrowSiteSource source) {
    siteSource.store(source);
}

CaughtFailure CaptureCurrentFailure() {
    CaughtFailure caught;
    caught.failure = std::current_exception();
    caught.className = CurrentExceptionClassName();
    // Between a throw and its catch block no other throw of this thread can have completed, so
    // the thread's latest throw is this failure's.
    if (const ThrowSiteSource source = siteSource.load())
        caught.site = source();
    return caught;
}

}  // namespace platform
