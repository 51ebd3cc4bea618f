#include <gtest/gtest.h>

#include "platform/application/Title.h"

namespace {

struct TitleCase {
    const char* path;
    const char* title;
};

TEST(ApplicationTitle, FollowsTheExecutableFileName) {
    const TitleCase cases[] = {
        {"/opt/CIPHER.DISK.EXE", "Cipher"},
        {"cipherDisk.exe", "cipherdisk"},
        {"/usr/bin/cipherdisk", "cipherdisk"},
        {"/usr/bin/NODOT", "Nodot"},
        {"/a.b/c.d/Tool", "Tool"},  // only the file name counts, not the folders
        {"/x/.hidden", ""},
        {"/x/ÄBCÖ.bin", "Äbcö"},  // the system's case tables, beyond ASCII
        {"/x/q", "q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::TitleFromExecutablePath(c.path), c.title) << c.path;
    }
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
