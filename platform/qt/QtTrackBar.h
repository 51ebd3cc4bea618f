#pragma once

#include <memory>

#include "platform/backend/NativeControls.h"

class TTrackBar;

namespace platform::qt {
std::unique_ptr<backend::NativeTrackBar> MakeNativeTrackBar(TTrackBar& trackBar);
}  // namespace platform::qt
