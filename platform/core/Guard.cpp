/*
 * Passes the exception being handled to whichever reporter is installed, at once or deferred; an
 * atomic pointer holds that reporter.
 */
#include "platform/core/Guard.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<FailureReporter*> installed{nullptr};
}  // namespace

FailureReporter* SetFailureReporter(FailureReporter* reporter) {
    return installed.exchange(reporter);
}

void ReportCurrentException() noexcept {
    // Capturing builds strings and may itself throw; caught here that is dropped, whereas leaving
    // a noexcept function would terminate.
    try {
        const CaughtFailure failure = CaptureCurrentFailure();
        if (FailureReporter* reporter = installed.load())
            reporter->Report(failure);
    } catch (...) {
    }
}

void DeferCurrentException() noexcept {
    try {
        CaughtFailure failure = CaptureCurrentFailure();
        if (FailureReporter* reporter = installed.load())
            reporter->ReportLater(std::move(failure));
    } catch (...) {
    }
}

}  // namespace platform
