// The executable's name as text: what is not UTF-8 is shown as U+FFFD, one for each byte that
// starts no character and one for each character cut short, and the rest of the name stays.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/ExecutableName.h"

namespace {

TEST(ExecutableName, BytesThatAreNotUtf8BecomeOneReplacementEach) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"cipherdisk", "cipherdisk"},
        {"Ci\xC3\xA9pher", "Ci\xC3\xA9pher"},            // é, whole
        {"\xF0\x9F\x94\x91key", "\xF0\x9F\x94\x91key"},  // a character beyond the BMP
        {"Ci\xFFPHER", "Ci" + r + "PHER"},               // a byte that starts nothing
        {"\xFF\xFE", r + r},
        {"a\xE2\x82z", "a" + r + "z"},     // cut short: one replacement for the part
        {"a\xE2\x82", "a" + r},            // cut short by the end
        {"\xC0\xAF", r + r},               // an overlong form: neither byte starts a character
        {"\xED\xA0\x80", r + r + r},       // a surrogate is no character
        {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
        {"\x80x", r + "x"},                // a continuation with no lead
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::posix::ValidUtf8(c.bytes), c.text) << c.bytes;
}

TEST(ExecutableName, IsTheRunningProgramsFileName) {
    const auto name = platform::posix::ExecutableFileName();
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, "shell_test");
}

}  // namespace
