#include "platform/qt/QtPlatformStart.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/CommandName.h"
#include "platform/posix/ResourceLimits.h"
#include "platform/posix/SettingText.h"
#include "platform/posix/WindowStartFailure.h"
#include "platform/qt/ToolkitThreads.h"

namespace platform::qt {

namespace {

using posix::JoinedWithAnd;
using posix::Printable;
using posix::Setting;

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

struct PlatformStart {
    std::mutex lock;
    QtMessageHandler previous = nullptr;
    std::string program;
    std::string command;
    std::vector<HeldMessage> held;
    // The platforms the toolkit tried, in order, and whether any of them was installed.
    std::vector<std::string> tried;
    bool anyInstalled = false;
    // The standard error while it is captured, and the capture.
    int savedStderr = -1;
    int capture = -1;
};

PlatformStart& Start() {
    static PlatformStart start;
    return start;
}

// Library code below the toolkit (the Wayland client, EGL, the frame-buffer driver) writes to
// the standard error itself, so the descriptor is captured, not just the toolkit's messages.
void CaptureStderr(PlatformStart& start) {
    std::fflush(stderr);
    start.savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    start.capture = memfd_create("platform-start", MFD_CLOEXEC);
    if (start.savedStderr < 0 || start.capture < 0 || dup2(start.capture, STDERR_FILENO) < 0) {
        if (start.savedStderr >= 0)
            close(start.savedStderr);
        if (start.capture >= 0)
            close(start.capture);
        start.savedStderr = start.capture = -1;
    }
}

// Puts the standard error back; `passOn` copies what was captured to it.
void ReleaseStderr(PlatformStart& start, bool passOn) {
    if (start.savedStderr < 0)
        return;
    std::fflush(stderr);
    dup2(start.savedStderr, STDERR_FILENO);
    close(start.savedStderr);
    if (passOn && lseek(start.capture, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t count;
        while ((count = read(start.capture, buffer, sizeof buffer)) > 0) {
            for (ssize_t done = 0; done < count;) {
                const ssize_t written = write(STDERR_FILENO, buffer + done, count - done);
                if (written <= 0)
                    break;
                done += written;
            }
        }
    }
    close(start.capture);
    start.savedStderr = start.capture = -1;
}

// The toolkit names each platform it tries in a warning of the category "qt.qpa.plugin": "Could
// not find the Qt platform plugin "x" ..." when it is not installed, "Could not load ..." when
// it is installed but failed to open.
void NoteTriedPlatform(PlatformStart& start, const char* category, const QString& text) {
    if (!category || std::string_view(category) != "qt.qpa.plugin")
        return;
    static const QString kPlugin = QStringLiteral("platform plugin \"");
    const qsizetype from = text.indexOf(kPlugin);
    const qsizetype to = from < 0 ? -1 : text.indexOf(u'"', from + kPlugin.size());
    if (to < 0)
        return;
    const std::string name = Printable(
        text.mid(from + kPlugin.size(), to - from - kPlugin.size()).toLocal8Bit().toStdString());
    if (std::find(start.tried.begin(), start.tried.end(), name) == start.tried.end())
        start.tried.push_back(name);
    if (!text.startsWith(QStringLiteral("Could not find")))
        start.anyInstalled = true;
}

bool IsWaylandPlatform(const std::string& name) {
    return name.rfind("wayland", 0) == 0;
}

// The Debian package that installs a platform of Qt's own, or nothing for a name Qt lacks.
const char* PackageOf(const std::string& name) {
    static const char* const kBasePlatforms[] = {
        "xcb", "offscreen", "minimal", "eglfs", "linuxfb", "vnc", "minimalegl", "vkkhrdisplay"};
    if (IsWaylandPlatform(name))
        return "qt6-wayland";
    for (const char* base : kBasePlatforms) {
        if (name == base)
            return "qt6-qpa-plugins";
    }
    return nullptr;
}

std::vector<std::string> PlatformsTried(const PlatformStart& start) {
    if (!start.tried.empty())
        return start.tried;
    std::vector<std::string> chosen;
    for (const QByteArray& name : qgetenv("QT_QPA_PLATFORM").split(';')) {
        if (!name.trimmed().isEmpty())
            chosen.push_back(Printable(name.trimmed().toStdString()));
    }
    return chosen;
}

std::string PlatformsPhrase(const std::vector<std::string>& names) {
    if (names.empty())
        return "Qt's default platform";
    return "Qt's " + JoinedWithAnd(names) + (names.size() > 1 ? " platforms" : " platform");
}

// The display variables of the platforms tried, or `detail` when none of them has one.
std::string DisplayDetail(const std::vector<std::string>& names, const std::string& detail) {
    std::vector<std::string> shown;
    for (const std::string& name : names) {
        const char* variable = name == "xcb"             ? "DISPLAY"
                               : IsWaylandPlatform(name) ? "WAYLAND_DISPLAY"
                                                         : nullptr;
        if (!variable)
            continue;
        std::string text = posix::DisplaySetting(variable);
        if (std::find(shown.begin(), shown.end(), text) == shown.end())
            shown.push_back(text);
    }
    if (shown.empty() && !detail.empty())
        shown.push_back(detail);
    std::string text;
    for (const std::string& part : shown)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string NoDisplaySentence(const PlatformStart& start, const std::string& detail) {
    const auto names = PlatformsTried(start);
    return posix::NoDisplaySentence(
        start.program, start.command, PlatformsPhrase(names), DisplayDetail(names, detail),
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? nullptr : "QT_QPA_PLATFORM");
}

std::string NotInstalledSentence(const PlatformStart& start) {
    std::vector<std::string> quoted;
    std::vector<std::string> packages;
    for (const std::string& name : start.tried) {
        quoted.push_back("\"" + name + "\"");
        const char* package = PackageOf(name);
        if (package && std::find(packages.begin(), packages.end(), package) == packages.end())
            packages.push_back(package);
    }
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    std::string advice;
    if (!packages.empty())
        advice = "install " + JoinedWithAnd(packages);
    if (!chosen.isEmpty())
        advice += (advice.empty() ? "unset" : ", or unset") +
                  std::string(" QT_QPA_PLATFORM to use the desktop's own platform");
    if (advice.empty())
        advice = "choose another platform";
    advice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(advice[0])));
    return start.program + ": cannot open a window: Qt has no platform " + JoinedWithAnd(quoted) +
           " installed" +
           (chosen.isEmpty() ? "" : " (" + Setting("QT_QPA_PLATFORM", chosen.toStdString()) + ")") + ". " +
           advice + ".";
}

// The toolkit's own reason, unless it is its general words for a platform that did not open.
std::string FatalDetail(const QString& text) {
    if (text.startsWith(QStringLiteral("This application failed to start")))
        return "";
    QString line = text.section(u'\n', 0, 0).trimmed();
    while (line.endsWith(u'.') || line.endsWith(u'!'))
        line.chop(1);
    return Printable(line.toLocal8Bit().toStdString());
}

// A platform that fails to load or to open because the address space ran out says only that it
// could not be loaded or found no display.
std::string NoMemorySentence(const PlatformStart& start, const std::string& limit) {
    return start.program + ": cannot open a window: memory ran out while " +
           PlatformsPhrase(PlatformsTried(start)) + " was starting: " + limit + ".";
}

// The toolkit draws nothing on a display of fewer colours than this: every widget paints black.
constexpr int kFewestBitsPerPixel = 15;

std::string FewColoursSentence(const PlatformStart& start, int depth) {
    const std::vector<std::string> names = {QGuiApplication::platformName().toStdString()};
    const std::string detail = DisplayDetail(names, "");
    return start.program + ": cannot open a window: the display of " + PlatformsPhrase(names) +
           (detail.empty() ? "" : " (" + detail + ")") + " has " + std::to_string(depth) +
           " bits a pixel, and the window needs at least " + std::to_string(kFewestBitsPerPixel) +
           ". Run it on a display of thousands of colours or more (a depth of 16 or 24)";
}

[[noreturn]] void FailStart(PlatformStart& start, const std::string& sentence) {
    ReleaseStderr(start, false);
    posix::EndWindowStart(sentence);
}

// While the platform opens, messages are held back, and a fatal one (the toolkit's way to
// report that no platform opened, after which it aborts) becomes the one sentence.
void OnStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    PlatformStart& start = Start();
    const std::lock_guard guard(start.lock);
    // The toolkit would wait for ever for a thread it could not start.
    const std::string threadFailure = ThreadStartFailure(type, text);
    if (!threadFailure.empty())
        FailStart(start, start.program + ": cannot open a window: " + threadFailure + ".");
    if (type == QtFatalMsg) {
        const std::string limit = posix::ExhaustedLimit();
        FailStart(start, !limit.empty() ? NoMemorySentence(start, limit)
                         : !start.tried.empty() && !start.anyInstalled
                             ? NotInstalledSentence(start)
                             : NoDisplaySentence(start, FatalDetail(text)));
    }
    NoteTriedPlatform(start, context.category, text);
    start.held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

void BeginPlatformStart(const char* commandName) {
    PlatformStart& start = Start();
    const std::lock_guard guard(start.lock);
    start.program = posix::CommandFileName(commandName);
    start.command = commandName && *commandName ? commandName : start.program;
    CaptureStderr(start);
    start.previous = qInstallMessageHandler(OnStartMessage);
}

void FinishPlatformStart() {
    PlatformStart& start = Start();
    std::vector<HeldMessage> held;
    {
        const std::lock_guard guard(start.lock);
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) {
            start.tried = {QGuiApplication::platformName().toStdString()};
            FailStart(start, NoDisplaySentence(start, "it found no screen"));
        }
        if (screen->depth() < kFewestBitsPerPixel)
            FailStart(start, FewColoursSentence(start, screen->depth()));
        ReleaseStderr(start, true);
        qInstallMessageHandler(start.previous);
        held.swap(start.held);
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        start.previous(message.type, context, message.text);
    }
}

}  // namespace platform::qt
