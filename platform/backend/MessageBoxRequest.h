#pragma once

#include <string>

// Flags and answers of a message box.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_TASKMODAL = 0x2000;
inline constexpr int IDOK = 1;

namespace platform {

struct MessageBoxRequest {
    std::string text;     // UTF-8, exactly as composed (line breaks are CR LF)
    std::string caption;  // UTF-8
    int flags = MB_OK;
};

}  // namespace platform
