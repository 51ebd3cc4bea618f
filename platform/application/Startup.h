#pragma once

#include "platform/application/EntryPoint.h"
#include "platform/controls/Form.h"

namespace platform {

// The launcher's show command when it gives none.
inline constexpr int kDefaultShowCommand = 10;

// The main window's state at opening as the launcher's show command asks: 3 maximised, 7
// minimised (and not activated), anything else as the window's own state says.
TWindowState StartStateFromShowCommand(int showCommand);

// The program's entry function, ProgramMain.
using EntryFunction = int (*)(InstanceHandle, InstanceHandle, const wchar_t*, int);

// What every back end's process entry does once its back end is installed: makes the application
// object (its title from the executable's name, the icon MAINICON, the main window's state at
// opening from the launcher's show command), runs the program's entry function with the entry
// point's arguments, and returns its exit code. The application object goes before it returns,
// and with it every window it owns.
int RunProgram(EntryFunction entry, InstanceHandle instance, int showCommand);

// What a back end's process entry returns: the exit code of `start`, which installs the back end
// and calls RunProgram. A failure of the back end's own start-up comes out of it before there is
// an application to show a box: it is a line on the standard error and exit code 1.
int ExitCodeOfStart(int (*start)()) noexcept;

}  // namespace platform
