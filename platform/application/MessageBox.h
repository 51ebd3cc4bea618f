#pragma once

#include <functional>
#include <string>

// Flags of a message box, as the application object's MessageBox takes them.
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

// Shows a message box modal to the whole application with one OK button and returns when it is
// closed; the window and control that had the focus get it back.
int ShowMessageBox(const MessageBoxRequest& request);

// For tests: while set, boxes are handed to the hook instead of being shown.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform
