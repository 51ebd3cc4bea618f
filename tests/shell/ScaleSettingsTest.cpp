// The toolkit's scale settings as the program finds them in its environment: the usable ones
// kept as they are, the others removed with one warning line each, before the toolkit starts.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/qt/ScaleSettings.h"

namespace {

// Puts values for these variables into the process environment, runs IgnoreUnusableScaleSettings,
// and compares the lines it writes and the variables it leaves. The fixture empties the variables
// first and puts the caller's values back at the end, while check empties them again so that one
// table row cannot affect the next. Because the environment is shared by the whole process, these
// tests must not run side by side in one process.
const char* const kScaleVariables[] = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"};

using Settings = std::map<std::string, std::string>;

class ScaleSettings : public testing::Test {
protected:
    ScaleSettings() {
        for (const char* name : kScaleVariables) {
            // A variable that is set but empty is saved too, so it comes back as empty and not as
            // absent.
            if (qEnvironmentVariableIsSet(name))
                saved[name] = qgetenv(name);
            qunsetenv(name);
        }
    }
    ~ScaleSettings() override {
        for (const char* name : kScaleVariables) {
            // Unsetting comes first so that a variable absent before the test is absent again
            // after it; just those found in saved are put back.
            qunsetenv(name);
            if (saved.count(name))
                qputenv(name, saved[name]);
        }
    }

    // Sets `settings`, runs the check, and returns the lines it wrote.
    static std::vector<std::string> check(const Settings& settings) {
        for (const char* name : kScaleVariables)
            qunsetenv(name);
        for (const auto& [name, value] : settings)
            qputenv(name.c_str(), QByteArray::fromStdString(value));
        std::FILE* warnings = std::tmpfile();
        platform::qt::IgnoreUnusableScaleSettings("/usr/bin/cipherdisk", warnings);
        // The stream was last written to, and C requires a repositioning before it may be read; it
        // also takes reading back to the first line.
        std::rewind(warnings);
        std::vector<std::string> lines;
        // fgets keeps the newline, so a returned line ends in one. A line of more than 511
        // characters would arrive in pieces and be counted as several warnings.
        char line[512];
        while (std::fgets(line, sizeof line, warnings))
            lines.emplace_back(line);
        std::fclose(warnings);
        return lines;
    }

    // A set but empty variable appears here with an empty value, which tells a setting that was
    // kept from one that was removed.
    static Settings remaining() {
        Settings left;
        for (const char* name : kScaleVariables) {
            if (qEnvironmentVariableIsSet(name))
                left[name] = qgetenv(name).toStdString();
        }
        return left;
    }

    std::map<std::string, QByteArray> saved;
};

TEST_F(ScaleSettings, UsableValuesAreKeptWithoutAWord) {
    // Both limits are usable: 0.25 and 8 as factors, 24 and 768 as font DPI, where 96 counts as 1.
    // The limits hold for products too: 4 times 192/96 is 8, and 0.5 times 0.5 is 0.25.
    const Settings cases[] = {
        {{"QT_SCALE_FACTOR", "2"}},
        {{"QT_SCALE_FACTOR", " 1.5 "}},  // read with the blanks around it, as the toolkit does
        {{"QT_SCALE_FACTOR", "0.25"}},
        {{"QT_SCALE_FACTOR", "8"}},
        {{"QT_SCALE_FACTOR", ""}},  // a setting left empty is no setting
        {{"QT_SCREEN_SCALE_FACTORS", "1;2"}},
        {{"QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;DP-1=1.5"}},
        {{"QT_SCREEN_SCALE_FACTORS", "2;"}},
        {{"QT_FONT_DPI", "96"}},
        {{"QT_FONT_DPI", "0x60"}},  // the toolkit reads it in C notation
        {{"QT_FONT_DPI", "24"}},
        {{"QT_FONT_DPI", "768"}},
        {{"QT_SCALE_FACTOR", "4"}, {"QT_FONT_DPI", "192"}},
        {{"QT_SCALE_FACTOR", "0.5"}, {"QT_SCREEN_SCALE_FACTORS", "0.5"}},
    };
    for (const Settings& settings : cases) {
        const std::string label = testing::PrintToString(settings);
        EXPECT_TRUE(check(settings).empty()) << label;
        EXPECT_EQ(remaining(), settings) << label;
    }
}

TEST_F(ScaleSettings, AnUnusableValueIsRemovedWithOneWarningThatNamesIt) {
    struct Case {
        const char* name;
        const char* value;
    };
    // Several rows lie just outside a limit, such as 0.2499, 8.01, 23 and 769. In "1;1e9" the
    // first entry is usable, yet the one bad entry costs the whole variable.
    const Case cases[] = {
        {"QT_SCALE_FACTOR", "-1"},
        {"QT_SCALE_FACTOR", "0"},
        {"QT_SCALE_FACTOR", "nan"},
        {"QT_SCALE_FACTOR", "inf"},
        {"QT_SCALE_FACTOR", "-inf"},
        {"QT_SCALE_FACTOR", "1e9"},
        {"QT_SCALE_FACTOR", "0.2499"},
        {"QT_SCALE_FACTOR", "8.01"},
        {"QT_SCALE_FACTOR", "2x"},
        {"QT_SCALE_FACTOR", "2,5"},
        {"QT_SCREEN_SCALE_FACTORS", "inf"},
        {"QT_SCREEN_SCALE_FACTORS", "1;1e9"},
        {"QT_SCREEN_SCALE_FACTORS", "0"},
        {"QT_SCREEN_SCALE_FACTORS", "HDMI-1="},
        {"QT_FONT_DPI", "2147483647"},
        {"QT_FONT_DPI", "0"},
        {"QT_FONT_DPI", "23"},
        {"QT_FONT_DPI", "769"},
        {"QT_FONT_DPI", "96.5"},
        {"QT_FONT_DPI", "-96"},
    };
    for (const Case& c : cases) {
        const std::string setting = std::string(c.name) + "=" + c.value;
        const auto lines = check({{c.name, c.value}});
        ASSERT_EQ(lines.size(), 1u) << setting;
        // rfind with position 0 matches at the start of the line alone, so the wording of the
        // reason is left open. The program's name is the last part of the path that check passes.
        EXPECT_EQ(lines[0].rfind("cipherdisk: ignoring " + setting + ": ", 0), 0u) << lines[0];
        EXPECT_TRUE(remaining().empty()) << setting;
    }
}

TEST_F(ScaleSettings, ValuesThatTogetherScaleOutOfRangeAreAllRemovedInOneWarning) {
    struct Case {
        Settings settings;
        Settings kept;
        std::size_t warnings;
    };
    // The products are 8 times 768/96, which is 64; 4 times 4, which is 16; and 0.5 times 0.25,
    // which is 0.125. One screen out of range is enough, although the other screen would pass.
    // 7680 is 80 on its own, so it goes first and leaves a usable 8.
    const Case cases[] = {
        {{{"QT_SCALE_FACTOR", "8"}, {"QT_FONT_DPI", "768"}}, {}, 1},
        {{{"QT_SCALE_FACTOR", "4"}, {"QT_SCREEN_SCALE_FACTORS", "1;4"}}, {}, 1},
        {{{"QT_SCALE_FACTOR", "0.5"}, {"QT_SCREEN_SCALE_FACTORS", "0.25;1"}}, {}, 1},
        // A value removed on its own does not count towards the product.
        {{{"QT_SCALE_FACTOR", "8"}, {"QT_FONT_DPI", "7680"}}, {{"QT_SCALE_FACTOR", "8"}}, 1},
        {{{"QT_SCALE_FACTOR", "-1"}, {"QT_FONT_DPI", "-96"}}, {}, 2},
    };
    for (const Case& c : cases) {
        const std::string label = testing::PrintToString(c.settings);
        const auto lines = check(c.settings);
        EXPECT_EQ(lines.size(), c.warnings) << label;
        EXPECT_EQ(remaining(), c.kept) << label;
    }
    const auto lines = check({{"QT_SCALE_FACTOR", "8"}, {"QT_FONT_DPI", "768"}});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "cipherdisk: ignoring QT_SCALE_FACTOR=8 and QT_FONT_DPI=768: together they scale the "
              "window by 64, and the scale must be from 0.25 to 8.\n");
}

TEST_F(ScaleSettings, AValueWithControlCharactersIsShownOnOneLine) {
    // The newline and the escape byte each become one question mark, and the printable rest stays.
    // A raw newline would have split the warning into two lines.
    const auto lines = check({{"QT_SCALE_FACTOR", "1\n2\x1b[31m"}});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("QT_SCALE_FACTOR=1?2?[31m: "), std::string::npos) << lines[0];
}

}  // namespace
