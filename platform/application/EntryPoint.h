#pragma once

namespace platform {
// The instance handles of the entry function, as the system passes them.
using InstanceHandle = void*;
struct ClassInfo;
}  // namespace platform

// The class of the window the entry function creates first, its main window. The back end's
// start reads that window's stored layout before it reaches the window system (StartAhead.h).
const platform::ClassInfo& ProgramMainFormClass();

// The program's entry function, called by the back end's start-up once the application object
// exists. Its arguments are a desktop entry point's; the program reads none of them. Returns the
// process's exit code.
int ProgramMain(platform::InstanceHandle instance, platform::InstanceHandle previousInstance,
                const wchar_t* commandLine, int showCommand);
