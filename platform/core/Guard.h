#pragma once

#include <utility>

#include "platform/core/ThrowSite.h"

namespace platform {

// Where failures that escape a call from the native side go: the application object installs
// itself. Report shows the failure now; ReportLater shows it from the message loop once the
// current message is done (used while painting, where a modal box must not open).
class FailureReporter {
public:
    virtual void Report(const CaughtFailure& failure) = 0;
    virtual void ReportLater(CaughtFailure failure) = 0;

protected:
    ~FailureReporter() = default;
};

// Returns the reporter that was installed before; null removes it.
FailureReporter* SetFailureReporter(FailureReporter* reporter);

// Report the failure now being handled (call from inside a catch block). They never throw: a
// failure while reporting is dropped, as is a failure when no reporter is installed.
void ReportCurrentException() noexcept;
void DeferCurrentException() noexcept;

// Every place where the native side (the toolkit, the window system) calls into the library goes
// through one of these, so that no exception ever unwinds through the toolkit's own frames: a
// failure is reported and the message loop goes on.
template <class F>
void Guarded(F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        ReportCurrentException();
    }
}

template <class F>
void GuardedPaint(F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        DeferCurrentException();
    }
}

}  // namespace platform
