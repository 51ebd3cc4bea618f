/*
 * Declares the factory of the native edit box, which keeps references to `backend` and `events`,
 * so both must outlive it.
 */
#pragma once

#include <memory>

#include "platform/backend/Inbound.h"
#include "platform/backend/NativeControls.h"

namespace platform::win32 {
class Win32Backend;
std::unique_ptr<backend::NativeEdit> MakeNativeEdit(Win32Backend& backend,
                                                    backend::EditEvents& events);
}  // namespace platform::win32
