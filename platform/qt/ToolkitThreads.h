#pragma once

#include <QString>
#include <QtGlobal>
#include <string>

namespace platform::qt {

// The program starts no thread, but the toolkit does, and a caller of its session bus waits for
// ever for a thread that could not start. Qt 6.4 first reaches the bus once the platform has
// started (from the accessibility bridge), Qt 6.8 already while its X11 platform starts.

// When `text` is the toolkit's report that it could not start a thread, what failed in words
// ("the toolkit could not start a thread (Resource temporarily unavailable): the address space
// is limited to 90 MB (ulimit -v 92160)"), else "".
std::string ThreadStartFailure(QtMsgType type, const QString& text);

// Once the platform has started, a thread that the toolkit reports it could not start ends the
// process with exit code 1 and one sentence on the standard error. (While the platform starts,
// its own start-up handler does the same.) `commandName` is the program's argv[0].
void EndWhenToolkitThreadFails(const char* commandName);

}  // namespace platform::qt
