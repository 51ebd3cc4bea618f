#pragma once

namespace platform::posix {

// The launcher's show command. Desktop launchers here pass none, so it is read from the
// environment variable SHOWCMD: a decimal integer; absent or not a number means 10 (the default).
int ShowCommandFromEnvironment();

}  // namespace platform::posix
