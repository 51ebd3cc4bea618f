#pragma once

#include <memory>

#include "platform/backend/NativeControls.h"

class TTrackBar;

namespace platform::win32 {
class Win32Backend;
std::unique_ptr<backend::NativeTrackBar> MakeNativeTrackBar(Win32Backend& backend,
                                                            TTrackBar& trackBar);
}  // namespace platform::win32
