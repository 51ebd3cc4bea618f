/*
 * Carries a process from the back end's start to the program's entry function: exceptions that
 * escape the start become a printed line and an exit code, while RunProgram prepares the
 * application object on its own stack.
 */
#include "platform/application/Startup.h"

#include <cstdio>
#include <exception>

#include "platform/application/Application.h"
#include "platform/application/StartAhead.h"
#include "platform/backend/Backend.h"

namespace platform {

TWindowState StartStateFromShowCommand(int showCommand) {
    constexpr int kShowMaximized = 3;
    constexpr int kShowMinimizedNotActive = 7;
    switch (showCommand) {
        case kShowMaximized:
            return TWindowState::wsMaximized;
        case kShowMinimizedNotActive:
            return TWindowState::wsMinimized;
        default:
            return TWindowState::wsNormal;
    }
}

int ExitCodeOfStart(int (*start)()) noexcept {
    try {
        return start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The program cannot start: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "The program cannot start.\n");
    }
    return 1;
}

int RunProgram(EntryFunction entry, InstanceHandle instance, int showCommand) {
    TApplication application;
    Application = &application;
    // Done before the entry function creates any window; with no font read ahead, the back end's
    // own default stays.
    if (const auto font = StartAhead::MainFormFont())
        backend::CurrentBackend().SetDefaultFont(*font);
    application.LoadIconResource("MAINICON");
    application.SetStartState(StartStateFromShowCommand(showCommand));
    // The exit code is taken before `application` is destroyed, so the object outlives the whole
    // entry call.
    return entry(instance, nullptr, L"", showCommand);
}

}  // namespace platform
