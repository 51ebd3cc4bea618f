// The layout-stream parser over damaged input: every fault is an EReadError naming where it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "LayoutText.h"
#include "platform/core/Exceptions.h"
#include "platform/stream/LayoutStream.h"

namespace {

using Stream = std::vector<std::uint8_t>;

// Turns form text into the binary stream the parser reads, so each test starts from well-formed
// bytes and damages them itself if it needs to.
Stream Compile(const std::string& text) {
    return CompileLayoutText(text, CIPHERDISK_PICTURES_DIR);
}

// Five properties and one child. The caption holds a doubled quote that must come back as a single
// one, and the child's Left is the largest signed 32-bit value.
const char* const kSmall = R"(object Form1: TForm1
  Caption = 'It''s "here"'
  Width = -5
  Visible = True
  Font.Style = []
  OnChange = Handler
  object Child: TImage
    Left = 2147483647
  end
end
)";

TEST(LayoutStream, ReadsBackWhatTheCompilerWrote) {
    const Stream s = Compile(kSmall);
    const platform::LayoutObject root = platform::ParseLayoutStream(s);
    EXPECT_EQ(root.className, "TForm1");
    EXPECT_EQ(root.name, "Form1");
    // The counts are asserted, not expected, because the lines after them index into these
    // vectors.
    ASSERT_EQ(root.properties.size(), 5u);
    EXPECT_EQ(root.properties[0].value.text, "It's \"here\"");
    EXPECT_EQ(root.properties[1].value.integer, -5);
    EXPECT_EQ(root.properties[2].value.kind, platform::ValueKind::True);
    EXPECT_EQ(root.properties[3].value.kind, platform::ValueKind::Set);
    EXPECT_EQ(root.properties[4].value.text, "Handler");
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].properties[0].value.integer, 2147483647);
}

TEST(LayoutStream, EveryTruncationIsAReadErrorNotACrash) {
    const Stream s = Compile(kSmall);
    // The uncut stream is left out because it is valid. Every shorter prefix must throw, the empty
    // one included.
    for (std::size_t n = 0; n < s.size(); ++n) {
        const Stream cut(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(platform::ParseLayoutStream(cut), EReadError) << "cut at " << n;
    }
}

TEST(LayoutStream, DamageIsNamedWithItsOffset) {
    const Stream good = Compile(kSmall);
    struct Case {
        const char* label;
        std::function<void(Stream&)> damage;
        const char* message;
    };
    // The sums follow the stream: 4 signature bytes, then TForm1, Form1 and Caption, each behind a
    // length byte (7, 6 and 8 bytes). Byte 25 is therefore the type of the caption's value, and
    // byte 29 the high byte of its length, where 0x40 claims about a gigabyte. Byte 5 is the first
    // letter of the class name.
    const Case cases[] = {
        {"signature", [](Stream& s) { s[0] = 'X'; },
         "Layout stream is damaged at byte 4: not a layout stream"},
        {"trailing bytes", [](Stream& s) { s.push_back(0); }, "bytes after the end of the layout"},
        {"unknown value type", [](Stream& s) { s[4 + 7 + 6 + 8] = 0x7F; },
         "unknown value type 127"},
        {"string longer than the stream", [](Stream& s) { s[4 + 7 + 6 + 8 + 1 + 3] = 0x40; },
         "length beyond the end"},
        {"bad character in a name", [](Stream& s) { s[5] = '<'; }, "invalid character"},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so one fault can't hide the next.
        Stream s = good;
        c.damage(s);
        try {
            platform::ParseLayoutStream(s);
            ADD_FAILURE() << c.label << ": no error";
        } catch (const EReadError& e) {
            // A substring is enough here; only the signature case spells out the offset as well.
            EXPECT_NE(e.Message().find(c.message), std::string::npos)
                << c.label << ": " << e.Message();
        }
    }
}

TEST(LayoutStream, DeepNestingIsRefused) {
    std::string text;
    // No object is closed before the next one opens, so the last lies 20 levels deep.
    for (int i = 0; i < 20; ++i)
        text += "object O" + std::to_string(i) + ": TImage\n";
    for (int i = 0; i < 20; ++i)
        text += "end\n";
    EXPECT_THROW(platform::ParseLayoutStream(Compile(text)), EReadError);
}

TEST(LayoutStream, SavedFuzzFindingsAreReadErrorsOrValid) {
    const std::filesystem::path dir = CIPHERDISK_LAYOUT_REGRESSIONS;
    if (!std::filesystem::exists(dir))
        GTEST_SKIP() << "no saved findings";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Stream bytes{std::istreambuf_iterator<char>(in), {}};
        // Parsing may succeed or raise EReadError. Any other exception leaves the loop and fails
        // the test.
        try {
            platform::ParseLayoutStream(bytes);
        } catch (const EReadError&) {
        }
    }
}

}  // namespace
