#pragma once

#include <functional>
#include <string>

namespace platform {

// The application's title from the executable's file name: cut at its first '.', every
// character after the first in lower case by `lower` ("CIPHER.DISK.EXE" → "Cipher").
std::string TitleFromFileName(const std::string& fileName,
                              const std::function<std::string(const std::string&)>& lower);

// An error box's text: a full stop is appended when the text is not empty and its last UTF-16
// code unit is above that of the full stop (0x2E), so a letter, digit, colon or question mark
// gets one and a full stop, '!', ',', '-', ')', blank or line break does not.
std::string WithFullStop(const std::string& text);

}  // namespace platform
