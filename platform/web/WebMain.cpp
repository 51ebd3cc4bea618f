// The module's entry in the browser: the back end's start-up before the program's entry
// function, and its clean-up after. The page learns the exit code when the module exits.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/application/Startup.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebResources.h"

namespace {

int Run() {
    platform::web::WebBackend backend;
    platform::web::InstallPageResources();
    // A page has no launcher's show command.
    return platform::RunProgram(&ProgramMain, nullptr, platform::kDefaultShowCommand);
}

int ExitCode() {
    try {
        return Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The program cannot start: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "The program cannot start.\n");
    }
    return 1;
}

}  // namespace

// The module's main returns to the page at its first wait, and the page's runtime never sees
// what it returns after that: the exit is explicit.
int main() {
    std::exit(ExitCode());
}
