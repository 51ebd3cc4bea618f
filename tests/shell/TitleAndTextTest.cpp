#include <gtest/gtest.h>

#include "platform/application/Title.h"
#include "platform/backend/Backend.h"

namespace {

struct TitleCase {
    const char* name;
    const char* title;
    bool beyondAscii = false;
};

TEST(ApplicationTitle, FollowsTheExecutableFileName) {
    const TitleCase cases[] = {
        {"CIPHER.DISK.EXE", "Cipher"},
        {"cipherDisk.exe", "cipherdisk"},
        {"cipherdisk", "cipherdisk"},
        {"NODOT", "Nodot"},
        {".hidden", ""},
        {"ÄBCÖ.bin", "Äbcö", true},  // the system's case tables, beyond ASCII
        {"ÉTÉ", "Été", true},        // the first character whole, though it is two bytes
        {"q", "q"},
    };
    const auto lower = [](const std::string& s) {
        return platform::backend::CurrentBackend().LowerCase(s);
    };
#ifdef __EMSCRIPTEN__
    // Under node the headless back end stands in for the page, whose case tables it has not.
    constexpr bool kSystemCaseTables = false;
#else
    constexpr bool kSystemCaseTables = true;
#endif
    for (const auto& c : cases) {
        if (kSystemCaseTables || !c.beyondAscii) {
            EXPECT_EQ(platform::TitleFromFileName(c.name, lower), c.title) << c.name;
        }
    }
    if (!kSystemCaseTables)
        GTEST_SKIP() << "beyond ASCII: the case tables are the page's, which node does not run";
}

struct StopCase {
    const char* message;
    const char* shown;
};

TEST(ErrorText, GetsAFullStopOnlyAfterCodesAboveTheFullStop) {
    const StopCase cases[] = {
        {"", ""},
        {"Disk not found", "Disk not found."},
        {"Step 24", "Step 24."},
        {"Continue?", "Continue?."},
        {"Reason:", "Reason:."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"a, b,", "a, b,"},
        {"range 1-", "range 1-"},
        {"(see above)", "(see above)"},
        {"trailing blank ", "trailing blank "},
        {"two lines\r\n", "two lines\r\n"},
        {"slash/", "slash/."},  // 0x2F is above the full stop
        {"Grüße", "Grüße."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::WithFullStop(c.message), c.shown) << '"' << c.message << '"';
    }
}

}  // namespace
