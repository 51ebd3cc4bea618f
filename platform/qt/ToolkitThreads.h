#pragma once

namespace platform::qt {

// The program starts no thread, but the toolkit does, and a caller of its session bus waits for
// ever for a thread that could not start. Once the platform has started, a thread that the
// toolkit reports it could not start ends the process with exit code 1 and one sentence on the
// standard error. `commandName` is the program's argv[0].
void EndWhenToolkitThreadFails(const char* commandName);

}  // namespace platform::qt
