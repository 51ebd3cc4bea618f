#pragma once

#include <memory>

#include "platform/backend/NativeControls.h"

class TEdit;

namespace platform::qt {
std::unique_ptr<backend::NativeEdit> MakeNativeEdit(TEdit& edit);
}  // namespace platform::qt
