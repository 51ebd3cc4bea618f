// The module's entry in the browser: the back end's start-up before the program's entry
// function, and its clean-up after. The page learns the exit code when the module exits.
#include <cstdlib>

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

}  // namespace

// The module's main returns to the page at its first wait, and the page's runtime never sees
// what it returns after that: the exit is explicit.
int main() {
    std::exit(platform::ExitCodeOfStart(&Run));
}
