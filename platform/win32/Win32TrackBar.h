/*
 * Declares the factory of the native track bar, which holds `backend` and `events` by reference:
 * both must outlive it.
 */
#pragma once

#include <memory>

#include "platform/backend/Inbound.h"
#include "platform/backend/NativeControls.h"

namespace platform::win32 {
class Win32Backend;
std::unique_ptr<backend::NativeTrackBar> MakeNativeTrackBar(Win32Backend& backend,
                                                            backend::TrackBarEvents& events);
}  // namespace platform::win32
