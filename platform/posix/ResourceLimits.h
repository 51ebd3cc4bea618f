#pragma once

#include <string>

namespace platform::posix {

// Before the toolkit starts: a stack, open-files or address-space limit too small for the
// toolkit is raised up to its hard limit, or, where the hard limit does not allow it, the process
// ends with exit code 1 and one sentence that names the limit. The stack of the first thread is
// fixed when the program is loaded, so a raised stack limit takes effect by starting the program
// again in the same process (`argv` unchanged). `commandName` is the program's argv[0].
void EnsureWorkableLimits(const char* commandName, char** argv);

// When a limit of the process explains why the toolkit could not start, or could not start a
// thread, that limit in words ("the address space is limited to 90 MB (ulimit -v 92160)"), else "".
std::string ExhaustedLimit();

}  // namespace platform::posix
