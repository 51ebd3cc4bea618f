#pragma once

#include <string>

namespace platform::posix {

// How a Linux back end's start ends when it cannot open a window: one sentence on the standard
// error that names what was tried and says how to run the program, and exit code 1. The
// end-to-end tests read these words, whatever the toolkit.

// "NAME=value" for a display variable (DISPLAY, WAYLAND_DISPLAY), or "NAME is not set".
std::string DisplaySetting(const char* variable);

// "<program>: cannot open a window: no display could be opened on <tried><detail>. Run it in a
// desktop session, or under a virtual X server: xvfb-run -a <command>". `tried` names what the
// toolkit tried ("Qt's xcb platform"); `detail` is what it found, in brackets ("DISPLAY is not
// set"), or empty; `chosenBy`, where not null, is the variable that chose what was tried, which the
// sentence then asks to unset first.
std::string NoDisplaySentence(const std::string& program, const std::string& command,
                              const std::string& tried, const std::string& detail,
                              const char* chosenBy);

// Ends the process: the private runtime folder removed, `sentence` on the standard error and exit
// code 1, with no destructors run (a half-opened toolkit is not torn down).
[[noreturn]] void EndWindowStart(const std::string& sentence);

}  // namespace platform::posix
