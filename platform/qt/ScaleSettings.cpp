#include "platform/qt/ScaleSettings.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/CommandName.h"
#include "platform/posix/SettingText.h"

namespace platform::qt {

namespace {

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
    const std::string program = posix::CommandFileName(commandName);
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
                         posix::Setting(variable.name, value.toStdString()).c_str(), variable.kind,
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
        settings.push_back(posix::Setting(name.c_str(), qgetenv(name.c_str()).toStdString()));
    const double outside = WithinScaleRange(total.largest) ? total.smallest : total.largest;
    std::fprintf(warnings,
                 "%s: ignoring %s: together they scale the window by %g, and the scale must be "
                 "%s.\n",
                 program.c_str(), posix::JoinedWithAnd(settings).c_str(), outside, ScaleRange(1).c_str());
    for (const std::string& name : kept)
        qunsetenv(name.c_str());
}

}  // namespace platform::qt
