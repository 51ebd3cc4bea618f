#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// The system's wide text is UTF-16; the class library's is UTF-8. Bytes that are not UTF-8 become
// U+FFFD, and so do unpaired surrogates on the way back.
std::wstring Widen(std::string_view utf8);
// The same into `out`, whose storage is kept: no allocation once it has held as long a text.
void WidenInto(std::string_view utf8, std::wstring& out);
std::string Narrow(std::wstring_view utf16);

// What follows the last backslash of a path.
std::wstring FileNameOf(std::wstring_view path);
// The full path of a loaded module (null: the executable), however long.
std::wstring ModulePath(void* module);

}  // namespace platform::win32
