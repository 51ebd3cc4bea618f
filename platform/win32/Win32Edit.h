#pragma once

#include <memory>

#include "platform/backend/NativeControls.h"

class TEdit;

namespace platform::win32 {
class Win32Backend;
std::unique_ptr<backend::NativeEdit> MakeNativeEdit(Win32Backend& backend, TEdit& edit);
}  // namespace platform::win32
