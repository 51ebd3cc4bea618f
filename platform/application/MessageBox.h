#pragma once

#include <functional>

#include "platform/backend/MessageBoxRequest.h"

namespace platform {

// Shows a message box modal to the whole application with one OK button and returns when it is
// closed; the window and control that had the focus get it back. Its text also goes to the
// standard error, as "caption: text", for whoever started the program from a terminal.
BoxAnswer ShowMessageBox(const MessageBoxRequest& request);

// For tests: while set, boxes are handed to the hook instead of being shown.
using MessageBoxHook = std::function<BoxAnswer(const MessageBoxRequest&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform
