#include <gtest/gtest.h>

#include <cstdint>

#include <regex>
#include <stdexcept>

#include "platform/application/Application.h"
#include "platform/backend/Backend.h"
#include "platform/core/Guard.h"
#include "platform/core/ThrowSite.h"
#include "tests/support/BoxRecorder.h"

namespace {

class ErrorBox : public testing::Test {
protected:
    ErrorBox() {
        Application = &app;
        app.SetTitle("Cipher");
    }
    ~ErrorBox() override { Application = nullptr; }

    // Throws `failure` and hands it to HandleException from inside the handler, as the loop does.
    template <class F>
    void handle(F&& failure) {
        try {
            failure();
        } catch (...) {
            app.HandleException(nullptr);
        }
    }

    BoxRecorder recorder;
    TApplication app;
};

struct Oops {};

TEST_F(ErrorBox, ShowsTheInnermostNonEmptyMessageCaptionedWithTheTitle) {
    struct Case {
        const char* label;
        Exception failure;
        const char* text;
    };
    const auto inner = [](const char* message) {
        return std::make_exception_ptr(Exception(message));
    };
    const Case cases[] = {
        {"plain", Exception("Disk missing"), "Disk missing."},
        {"inner wins", Exception("Outer", inner("Inner cause")), "Inner cause."},
        {"empty inner keeps outer", Exception("Outer text", inner("")), "Outer text."},
        {"innermost of three", Exception("A", std::make_exception_ptr(Exception("B", inner("C?")))),
         "C?."},
        {"empty everywhere", Exception(""), ""},
    };
    for (const auto& c : cases) {
        recorder.boxes.clear();
        app.ShowException(c.failure);
        ASSERT_EQ(recorder.boxes.size(), 1u) << c.label;
        EXPECT_EQ(recorder.boxes[0].text, c.text) << c.label;
        EXPECT_EQ(recorder.boxes[0].caption, "Cipher") << c.label;
        EXPECT_EQ(recorder.boxes[0].flags, BoxFlags::Ok | BoxFlags::IconError) << c.label;
    }
}

TEST_F(ErrorBox, InsideTheLoopDropsAnAbortAndShowsEveryOtherException) {
    handle([] { throw EAbort("quietly"); });
    EXPECT_TRUE(recorder.boxes.empty());

    handle([] { throw EReadError("Stream damaged"); });
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "Stream damaged.");
    EXPECT_EQ(recorder.boxes[0].caption, "Cipher");
}

TEST(InnerFailure, KeepsItsClass) {
    const Exception outer("Error reading Image3.Picture.Data",
                          std::make_exception_ptr(EJPEG("JPEG error #42")));
    ASSERT_NE(outer.InnerException(), nullptr);
    EXPECT_NE(dynamic_cast<const EJPEG*>(outer.InnerException()), nullptr);
    EXPECT_EQ(outer.GetBaseException()->Message(), "JPEG error #42");
    // A copy shares the inner failure, which stays alive with it.
    const Exception copy = outer;
    EXPECT_EQ(copy.InnerException(), outer.InnerException());
    // A cause outside the family is no inner Exception.
    EXPECT_EQ(Exception("x", std::make_exception_ptr(std::runtime_error("y"))).InnerException(),
              nullptr);
}

TEST_F(ErrorBox, AFailureOutsideTheFamilyGetsTheFallbackBox) {
    handle([] { throw Oops{}; });
    ASSERT_EQ(recorder.boxes.size(), 1u);
    const auto& box = recorder.boxes[0];
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.flags, BoxFlags::Ok | BoxFlags::IconError | BoxFlags::TaskModal);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        box.text, m, std::regex("Exception (.+) in module (.+) at ([0-9A-F]{16})\\.\r\n\r\n")))
        << box.text;
    EXPECT_EQ(m[1], "(anonymous namespace)::Oops");
    EXPECT_EQ(m[2], platform::backend::CurrentBackend().ExecutableFileName());
#ifdef __EMSCRIPTEN__
    // WebAssembly code has no address a program can read: the throw is placed in its module only.
    EXPECT_EQ(m[3], "0000000000000000");
#else
    EXPECT_NE(m[3], "0000000000000000");
#endif

    // A standard exception is outside the family too; its class name is demangled.
    recorder.boxes.clear();
    handle([] { throw std::out_of_range("x"); });
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(
        recorder.boxes[0].text.rfind("Exception std::out_of_range in module " +
                                         platform::backend::CurrentBackend().ExecutableFileName(),
                                     0),
        0u)
        << recorder.boxes[0].text;
}

// Throwing functions of their own, kept out of line: a throw written once in the source but
// inlined at two calls would be two places in the code, with two addresses.
[[gnu::noinline]] void ThrowHere() {
    throw 1;
}
[[gnu::noinline]] void ThrowThere() {
    throw 2.0;
}

// The offset in the box's text ("... at 00000000000ABCDE.").
std::uintptr_t BoxAddress(const std::string& text) {
    const auto at = text.find(" at ");
    return at == std::string::npos ? 0 : std::stoull(text.substr(at + 4, 16), nullptr, 16);
}

// Where a function starts, as an offset into its module like the box's.
std::uintptr_t ModuleOffsetOf(void (*function)()) {
    return platform::ModuleSiteOf(reinterpret_cast<const void*>(function)).offset;
}

TEST_F(ErrorBox, TheFallbackAddressIsWhereTheFailureWasThrown) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly code has no address a program can read, so no offset to compare";
#endif
    handle(ThrowHere);
    handle(ThrowThere);
    handle(ThrowHere);
    ASSERT_EQ(recorder.boxes.size(), 3u);
    const std::uintptr_t here = BoxAddress(recorder.boxes[0].text);
    // The address is the return address of the call of the throw entry: inside the throwing
    // function, or just past its end when that call is its last instruction; so after its start
    // and no further than the next function's (or, where that lies before it, a generous size).
    const std::uintptr_t start = ModuleOffsetOf(ThrowHere);
    const std::uintptr_t other = ModuleOffsetOf(ThrowThere);
    ASSERT_NE(start, 0u);
    const std::uintptr_t end = other > start ? other : start + 1024;
    EXPECT_GT(here, start) << recorder.boxes[0].text;
    EXPECT_LE(here, end) << recorder.boxes[0].text;
    EXPECT_NE(BoxAddress(recorder.boxes[1].text), here);
    EXPECT_EQ(BoxAddress(recorder.boxes[2].text), here);
}

}  // namespace

namespace {

// Runs what has been deferred to the message loop, then returns.
void RunDeferred() {
    auto& backend = platform::backend::CurrentBackend();
    backend.Defer([&backend] { backend.QuitMessageLoop(); });
    backend.RunMessageLoop();
}

TEST_F(ErrorBox, ADeferredReportNamesTheSiteOfItsOwnFailure) {
    handle(ThrowHere);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    const std::string direct = recorder.boxes[0].text;

    // A failure in painting is reported from the loop; other throws may come first.
    try {
        ThrowHere();
    } catch (...) {
        platform::DeferCurrentException();
    }
    try {
        ThrowThere();
    } catch (...) {
    }
    EXPECT_EQ(recorder.boxes.size(), 1u) << "reported before the loop ran";
    RunDeferred();
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1].text, direct);
}

}  // namespace

namespace {

// Found by fuzzing the form reader: a report deferred from a paint ran after its application
// object was gone.
TEST(DeferredReport, IsDroppedWhenItsApplicationHasGone) {
    BoxRecorder recorder;
    {
        TApplication app;
        try {
            throw Exception("painted too late");
        } catch (...) {
            platform::DeferCurrentException();
        }
    }
    RunDeferred();
    EXPECT_TRUE(recorder.boxes.empty());
}

}  // namespace
