/*
 * Makes a track bar that keeps a reference to `events`, which must outlive it.
 */
#pragma once

#include <memory>

#include "platform/backend/Inbound.h"
#include "platform/backend/NativeControls.h"

namespace platform::qt {
std::unique_ptr<backend::NativeTrackBar> MakeNativeTrackBar(backend::TrackBarEvents& events);
}  // namespace platform::qt
