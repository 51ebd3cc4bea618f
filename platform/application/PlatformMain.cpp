// The process's real entry: the platform's start-up before the program's entry function, and its
// clean-up after.
#include <cstdio>

#include "platform/application/Application.h"
#include "platform/application/EntryPoint.h"
#include "platform/application/QtApplication.h"
#include "platform/application/Startup.h"

int main(int argc, char** argv) {
    if (!platform::DisplayAvailable()) {
        std::fprintf(stderr,
                     "%s: there is no display to open the window on; run it under a virtual X "
                     "server instead, for example: xvfb-run -a %s\n",
                     argv[0], argv[0]);
        return 1;
    }
    platform::QtApplication qt(argc, argv);

    // The application object exists, with its title, icon and show command, before the
    // program's entry runs; its destruction at the end releases every window it owns.
    TApplication application;
    Application = &application;
    application.LoadIcon("MAINICON");
    const int showCommand = platform::ShowCommandFromEnvironment();
    application.SetShowCommand(showCommand);

    return ProgramMain(nullptr, nullptr, "", showCommand);
}
