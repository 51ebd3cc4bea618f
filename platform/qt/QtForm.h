#pragma once

#include <memory>

#include "platform/backend/NativeControls.h"

class TForm;

namespace platform::qt {
std::unique_ptr<backend::NativeForm> MakeNativeForm(TForm& form);
}  // namespace platform::qt
