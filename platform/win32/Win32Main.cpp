// The process's real entry on Windows: the back end's start-up before the program's entry
// function, and its clean-up after.
#include "platform/application/Startup.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/WinApi.h"

namespace {

// The launcher's show command: what it put in the start-up information, if it set one.
int StartupShowCommand() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow
                                                    : platform::kDefaultShowCommand;
}

int Run() {
    platform::win32::Win32Backend backend;
    return platform::RunProgram(&ProgramMain, GetModuleHandleW(nullptr), StartupShowCommand());
}

}  // namespace

// The program reads no command line and takes the show command from the start-up information, so
// none of the arguments is read.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Only the back end's own start-up fails there, before there is an application to show a
    // box: the window system refused its classes or its hidden window.
    return platform::ExitCodeOfStart(&Run);
}
