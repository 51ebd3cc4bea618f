#pragma once

#include "platform/backend/MessageBoxRequest.h"

namespace platform::qt {
// A real message box, modal to the application; returns when the user closes it.
BoxAnswer ShowQtMessageBox(const MessageBoxRequest& request);
}  // namespace platform::qt
