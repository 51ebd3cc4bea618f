#pragma once

#include <utility>

namespace platform {

// Reports the exception now being handled through the application object. Call it only from
// inside a catch block. It never throws: a failure while reporting is dropped.
void ReportCurrentException() noexcept;
// As ReportCurrentException, but the report is made from the event loop once the current event
// is done: for failures inside painting, where a modal box must not open.
void DeferCurrentException() noexcept;

// Every place where Qt calls into the program goes through one of these, so that no exception
// ever unwinds through Qt's own frames: a failure is reported and the event loop goes on.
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
