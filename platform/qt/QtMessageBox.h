#pragma once

#include "platform/backend/MessageBoxRequest.h"

class QFont;

namespace platform::qt {
// A real message box, modal to the application, in `font` where one is given; returns when the
// user closes it.
BoxAnswer ShowQtMessageBox(const MessageBoxRequest& request, const QFont* font = nullptr);
}  // namespace platform::qt
