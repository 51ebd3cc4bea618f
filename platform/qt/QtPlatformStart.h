#pragma once

#include <cstdio>

namespace platform::qt {

// Between these two calls the toolkit opens its platform (the Qt application object is
// constructed). A failure there, or a platform that opens without a screen to show a window on or
// with a screen of fewer than 15 bits a pixel, ends the process with exit code 1 and one sentence
// on the standard error that names the platform tried and says how to run the program; the
// half-opened platform is not torn down. What the toolkit and its libraries write meanwhile is held
// back, and passed on once the platform is open. `commandName` is the program's argv[0].
void BeginPlatformStart(const char* commandName);
void FinishPlatformStart();

}  // namespace platform::qt
