#pragma once

#include <string>

namespace platform::posix {

// The program's file name without its folder, as messages begin with it; "cipherdisk" when the
// launcher gave no name.
std::string CommandFileName(const char* commandName);

}  // namespace platform::posix
