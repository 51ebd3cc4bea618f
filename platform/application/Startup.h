#pragma once

#include <string>

namespace platform {

// The launcher's show command. Desktop launchers here pass none, so it is read from the
// environment variable SHOWCMD: a decimal integer; absent or not a number means 10 (the default).
int ShowCommandFromEnvironment();

// Whether a display to open windows on is there: a Qt platform chosen by QT_QPA_PLATFORM, a
// Wayland display, or an X display whose local socket exists.
bool DisplayAvailable();

}  // namespace platform
