#pragma once

// The Windows API, for this folder only: nothing outside platform/win32 includes it.
//
// The neutral layer names its message-box flags as the system does (MessageBoxRequest.h); they
// are declared here before the system headers make those names macros of the same values. Three
// of the headers' ANSI-or-wide switches (FindResource, FormatMessage, LoadIcon, MessageBox) are
// also names of neutral functions, so they go: this back end calls the wide functions by their
// own names.
#include "platform/backend/MessageBoxRequest.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>

#undef FindResource
#undef FormatMessage
#undef LoadIcon
#undef MessageBox
