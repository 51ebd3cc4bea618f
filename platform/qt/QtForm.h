/*
 * Makes a form's window, not yet shown, after installing the forms' accessibility support.
 */
#pragma once

#include <memory>

#include "platform/backend/Inbound.h"
#include "platform/backend/NativeControls.h"

namespace platform::qt {
std::unique_ptr<backend::NativeForm> MakeNativeForm(backend::FormEvents& events);
}  // namespace platform::qt
