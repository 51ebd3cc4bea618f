#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace platform::backend {

// The tasks that Backend::Defer has been given and the loop has not run yet, in order. Every task
// runs guarded: a failure inside is reported as any other failure from the loop, and the loop
// goes on with the next.
class DeferredTasks {
public:
    void Push(std::function<void()> task) { tasks_.push_back(std::move(task)); }
    bool Empty() const { return tasks_.empty(); }
    // Runs the first task; false when there was none.
    bool RunOne() noexcept;
    // Runs the tasks waiting now; those they defer wait for the loop's next turn.
    void RunWaiting() noexcept;
    // Runs one task, guarded, for a loop that keeps its tasks in the toolkit's own queue.
    static void Run(const std::function<void()>& task) noexcept;

private:
    std::deque<std::function<void()>> tasks_;
};

}  // namespace platform::backend
