#include <gtest/gtest.h>

#include "platform/application/Title.h"
#include "platform/backend/Backend.h"

namespace {

struct TitleCase {
    const char* name;
    const char* title;
};

TEST(ApplicationTitle, FollowsTheExecutableFileName) {
    const TitleCase cases[] = {
        {"CIPHER.DISK.EXE", "Cipher"},
        {"cipherDisk.exe", "cipherdisk"},
        {"cipherdisk", "cipherdisk"},
        {"NODOT", "Nodot"},
        {".hidden", ""},
        {"ÄBCÖ.bin", "Äbcö"},  // the system's case tables, beyond ASCII
        {"ÉTÉ", "Été"},        // the first character whole, though it is two bytes
        {"q", "q"},
    };
    const auto lower = [](const std::string& s) {
        return platform::backend::CurrentBackend().LowerCase(s);
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::TitleFromFileName(c.name, lower), c.title) << c.name;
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
