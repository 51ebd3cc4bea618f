#pragma once

// The Windows API, for this folder only: nothing outside platform/win32 includes it.
//
// The headers make the names of their ANSI-or-wide functions macros (MessageBox, LoadIcon ...).
// The neutral layer's words are its own, so none of them is rewritten by those macros, except the
// application object's MessageBox: no source of this folder includes the application object's
// header, which it never needs, since the neutral start-up makes that object.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>
