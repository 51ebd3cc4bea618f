#pragma once

namespace platform {
// The instance handles of the entry function: there is nothing behind them on this system.
using InstanceHandle = void*;
}  // namespace platform

// The program's entry function, called by the platform's start-up once the application object
// exists. Its arguments mirror a desktop entry point's; the program reads none of them. Returns
// the process's exit code.
int ProgramMain(platform::InstanceHandle instance, platform::InstanceHandle previousInstance,
                const char* commandLine, int showCommand);
