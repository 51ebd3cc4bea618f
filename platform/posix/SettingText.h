#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

// The words of the start-up's one-line messages about the environment.

// An environment value as it may be shown in a one-line message: control characters become '?'
// and a long value is cut, since the environment may hold anything.
std::string Printable(std::string_view value);
// "NAME=value", the value printable.
std::string Setting(const char* name, std::string_view value);
// "a", "a and b", "a, b and c".
std::string JoinedWithAnd(const std::vector<std::string>& parts);

}  // namespace platform::posix
