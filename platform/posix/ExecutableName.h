#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::posix {

// The executable's file name without its folder, read where the kernel keeps it
// (/proc/self/exe), as text: bytes that are not UTF-8 become U+FFFD, as file managers show them,
// and the rest of the name stays. Nothing where the kernel does not say.
std::optional<std::string> ExecutableFileName();

// `bytes` as UTF-8 text: each longest run of bytes that starts a character but does not finish it,
// and each byte that starts none, becomes one U+FFFD.
std::string ValidUtf8(std::string_view bytes);

}  // namespace platform::posix
