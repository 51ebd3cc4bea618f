// The process's real entry on Linux: the back end's start-up before the program's entry function,
// and its clean-up after.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

#include "platform/application/StartAhead.h"
#include "platform/application/Startup.h"
#include "platform/posix/DesktopIdentity.h"
#include "platform/posix/ResourceLimits.h"
#include "platform/posix/RuntimeFolder.h"
#include "platform/posix/ShowCommand.h"
#include "platform/posix/Utf8CharacterType.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtPlatformStart.h"
#include "platform/qt/ScaleSettings.h"
#include "platform/qt/ToolkitThreads.h"

int main(int argc, char** argv) {
    // First of all, as it may start the program again.
    platform::posix::EnsureWorkableLimits(argv[0], argv);
    platform::posix::ChooseUtf8CharacterType();
    platform::qt::IgnoreUnusableScaleSettings(argv[0], stderr);
    // Lives until the end, after the toolkit has gone.
    const platform::posix::RuntimeFolder runtimeFolder;
    // The desktop knows the program by these two names, set before the Qt application so that
    // its first window already carries them: Wayland takes the desktop file name as the window's
    // app id, and X11 takes the application name as the window's class, which the desktop entry's
    // StartupWMClass names.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(platform::posix::kDesktopAppId));
    QCoreApplication::setApplicationName(QString::fromLatin1(platform::posix::kWindowClass));
    // The program reads no command line, and neither does the toolkit: it is handed only the
    // program's name, so options such as -reverse or -geometry change nothing.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    // Started before the toolkit, so that the scan's decode overlaps the toolkit's own start.
    const platform::StartAhead ahead(ProgramMainFormClass());
    // Qt decides whether a display can be opened; a failure becomes one sentence and exit 1.
    platform::qt::BeginPlatformStart(argv[0]);
    platform::qt::QtApplication qt(qtArgc, qtArgv);
    platform::qt::FinishPlatformStart();
    platform::qt::EndWhenToolkitThreadFails(argv[0]);
    return platform::ExitCodeOfStart([] {
        platform::qt::QtBackend backend;
        return platform::RunProgram(&ProgramMain, nullptr,
                                    platform::posix::ShowCommandFromEnvironment());
    });
}
