#include "platform/backend/DeferredTasks.h"

#include "platform/core/Guard.h"

namespace platform::backend {

bool DeferredTasks::RunOne() noexcept {
    if (tasks_.empty())
        return false;
    // Taken off the queue first: the task may defer others, or run the loop itself.
    const std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    Run(task);
    return true;
}

void DeferredTasks::RunWaiting() noexcept {
    for (std::size_t n = tasks_.size(); n > 0 && RunOne(); --n) {
    }
}

void DeferredTasks::Run(const std::function<void()>& task) noexcept {
    Guarded(task);
}

}  // namespace platform::backend
