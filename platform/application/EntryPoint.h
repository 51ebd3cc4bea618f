#pragma once

namespace platform {
// The instance handles of the entry function, as the system passes them.
using InstanceHandle = void*;
}  // namespace platform

// The program's entry function, called by the back end's start-up once the application object
// exists. Its arguments are a desktop entry point's; the program reads none of them. Returns the
// process's exit code.
int ProgramMain(platform::InstanceHandle instance, platform::InstanceHandle previousInstance,
                const wchar_t* commandLine, int showCommand);
