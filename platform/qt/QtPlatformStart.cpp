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
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/CommandName.h"
#include "platform/qt/ResourceLimits.h"
#include "platform/qt/RuntimeFolder.h"

namespace platform::qt {

namespace {

// An environment value as it may be shown in a one-line message: control characters become '?'
// and a long value is cut, since the environment may hold anything.
std::string Printable(const QByteArray& value) {
    constexpr qsizetype kShown = 60;
    std::string text;
    for (const char c : value.left(kShown))
        text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (value.size() > kShown)
        text += "...";
    return text;
}

std::string Setting(const char* name, const QByteArray& value) {
    return std::string(name) + "=" + Printable(value);
}

std::string JoinedWithAnd(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

// ---- Scale settings

// The smallest and largest factor the window may be drawn at. Below a quarter the window is
// narrower than 132 pixels with unreadable text, and at 0.01 it is 5 by 6; above eight its height
// is beyond the tallest screens made (4320 pixels), and the memory its drawing takes grows with
// the square of the factor: at 64 it took over 2 GB and stopped answering.
constexpr double kSmallestScale = 0.25;
constexpr double kLargestScale = 8.0;

// The smallest and largest factor a setting scales the window by.
struct ScaleSpan {
    double smallest = 1;
    double largest = 1;
};

bool WithinScaleRange(double factor) {
    return std::isfinite(factor) && factor >= kSmallestScale && factor <= kLargestScale;
}

// Read as the toolkit reads them: QByteArray's own conversions, blanks around the number allowed.
std::optional<ScaleSpan> GlobalFactorSpan(const QByteArray& value) {
    bool ok = false;
    const double factor = value.toDouble(&ok);
    if (!ok || !WithinScaleRange(factor))
        return std::nullopt;
    return ScaleSpan{factor, factor};
}

// A list of factors by screen, in screen order ("1;2") or by screen name ("HDMI-1=2;DP-1=1").
// The toolkit skips an entry it cannot read; here any such entry makes the whole list unusable,
// as a typing error in it would otherwise pass unnoticed.
std::optional<ScaleSpan> ScreenFactorsSpan(const QByteArray& value) {
    std::optional<ScaleSpan> span;
    for (const QByteArray& entry : value.split(';')) {
        if (entry.trimmed().isEmpty())
            continue;
        const qsizetype equals = entry.lastIndexOf('=');
        const auto factor = GlobalFactorSpan(equals > 0 ? entry.mid(equals + 1) : entry);
        if (!factor)
            return std::nullopt;
        span = span ? ScaleSpan{std::min(span->smallest, factor->smallest),
                                std::max(span->largest, factor->largest)}
                    : *factor;
    }
    return span.value_or(ScaleSpan{});
}

// The font resolution in dots per inch, which the toolkit scales by against its base of 96;
// it reads the number in C notation (base 0), so 0x60 is 96 as well.
constexpr int kBaseDpi = 96;

std::optional<ScaleSpan> FontDpiSpan(const QByteArray& value) {
    bool ok = false;
    const int dpi = value.trimmed().toInt(&ok, 0);
    const double factor = static_cast<double>(dpi) / kBaseDpi;
    if (!ok || !WithinScaleRange(factor))
        return std::nullopt;
    return ScaleSpan{factor, factor};
}

// The allowed range in a setting's own unit, "from 0.25 to 8".
std::string ScaleRange(double unit) {
    char text[64];
    std::snprintf(text, sizeof text, "from %g to %g", kSmallestScale * unit, kLargestScale * unit);
    return text;
}

struct ScaleVariable {
    const char* name;
    std::optional<ScaleSpan> (*span)(const QByteArray&);
    const char* kind;
    double unit;
};

}  // namespace

void IgnoreUnusableScaleSettings(const char* commandName, std::FILE* warnings) {
    const std::string program = CommandFileName(commandName);
    const ScaleVariable variables[] = {
        {"QT_SCALE_FACTOR", GlobalFactorSpan, "a number", 1},
        {"QT_SCREEN_SCALE_FACTORS", ScreenFactorsSpan, "numbers separated by ';', each", 1},
        {"QT_FONT_DPI", FontDpiSpan, "a whole number of dots per inch", kBaseDpi},
    };
    std::vector<std::string> kept;
    ScaleSpan total;
    for (const ScaleVariable& variable : variables) {
        // An empty value is how a launcher leaves a setting unchosen; the toolkit ignores it too.
        const QByteArray value = qgetenv(variable.name);
        if (value.isEmpty())
            continue;
        const auto span = variable.span(value);
        if (!span) {
            std::fprintf(warnings, "%s: ignoring %s: it must be %s %s.\n", program.c_str(),
                         Setting(variable.name, value).c_str(), variable.kind,
                         ScaleRange(variable.unit).c_str());
            qunsetenv(variable.name);
            continue;
        }
        // The toolkit multiplies the settings it is given.
        total.smallest *= span->smallest;
        total.largest *= span->largest;
        kept.push_back(variable.name);
    }
    if (WithinScaleRange(total.smallest) && WithinScaleRange(total.largest))
        return;
    std::vector<std::string> settings;
    for (const std::string& name : kept)
        settings.push_back(Setting(name.c_str(), qgetenv(name.c_str())));
    const double outside = WithinScaleRange(total.largest) ? total.smallest : total.largest;
    std::fprintf(warnings,
                 "%s: ignoring %s: together they scale the window by %g, and the scale must be "
                 "%s.\n",
                 program.c_str(), JoinedWithAnd(settings).c_str(), outside, ScaleRange(1).c_str());
    for (const std::string& name : kept)
        qunsetenv(name.c_str());
}

namespace {

// ---- The platform's start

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
    const std::string name =
        Printable(text.mid(from + kPlugin.size(), to - from - kPlugin.size()).toLocal8Bit());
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
            chosen.push_back(Printable(name.trimmed()));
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
        const QByteArray value = qgetenv(variable);
        std::string text =
            value.isEmpty() ? std::string(variable) + " is not set" : Setting(variable, value);
        if (std::find(shown.begin(), shown.end(), text) == shown.end())
            shown.push_back(text);
    }
    if (shown.empty() && !detail.empty())
        shown.push_back(detail);
    std::string text;
    for (const std::string& part : shown)
        text += (text.empty() ? "" : ", ") + part;
    return text.empty() ? "" : " (" + text + ")";
}

std::string NoDisplaySentence(const PlatformStart& start, const std::string& detail) {
    const auto names = PlatformsTried(start);
    const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    return start.program + ": cannot open a window: no display could be opened on " +
           PlatformsPhrase(names) + DisplayDetail(names, detail) +
           ". Run it in a desktop session, or " +
           (platformChosen ? "unset QT_QPA_PLATFORM and run it " : "") +
           "under a virtual X server: xvfb-run -a " + start.command;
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
           (chosen.isEmpty() ? "" : " (" + Setting("QT_QPA_PLATFORM", chosen) + ")") + ". " +
           advice + ".";
}

// The toolkit's own reason, unless it is its general words for a platform that did not open.
std::string FatalDetail(const QString& text) {
    if (text.startsWith(QStringLiteral("This application failed to start")))
        return "";
    QString line = text.section(u'\n', 0, 0).trimmed();
    while (line.endsWith(u'.') || line.endsWith(u'!'))
        line.chop(1);
    return Printable(line.toLocal8Bit());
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
    return start.program + ": cannot open a window: the display of " + PlatformsPhrase(names) +
           DisplayDetail(names, "") + " has " + std::to_string(depth) +
           " bits a pixel, and the window needs at least " + std::to_string(kFewestBitsPerPixel) +
           ". Run it on a display of thousands of colours or more (a depth of 16 or 24)";
}

[[noreturn]] void FailStart(PlatformStart& start, const std::string& sentence) {
    ReleaseStderr(start, false);
    RemovePrivateRuntimeFolder();
    std::fprintf(stderr, "%s\n", sentence.c_str());
    std::_Exit(1);
}

// While the platform opens, messages are held back, and a fatal one (the toolkit's way to
// report that no platform opened, after which it aborts) becomes the one sentence.
void OnStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    PlatformStart& start = Start();
    const std::lock_guard guard(start.lock);
    if (type == QtFatalMsg) {
        const std::string limit = ExhaustedLimit();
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
    start.program = CommandFileName(commandName);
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
