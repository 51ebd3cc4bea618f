/*
 * Makes a one-line text box that refers to `events`, which must outlive it.
 */
#pragma once

#include <memory>

#include "platform/backend/Inbound.h"
#include "platform/backend/NativeControls.h"

namespace platform::qt {
std::unique_ptr<backend::NativeEdit> MakeNativeEdit(backend::EditEvents& events);
}  // namespace platform::qt
