#pragma once

#include "platform/backend/MessageBoxRequest.h"

namespace platform::win32 {
// The system's message box, modal to the whole application: owned by the active window, with the
// program's other windows disabled while it is up (the application gives the focus back after
// it). A task-modal request (MB_TASKMODAL) has no owner and lets the system disable them.
BoxAnswer ShowWin32MessageBox(const MessageBoxRequest& request);
}  // namespace platform::win32
