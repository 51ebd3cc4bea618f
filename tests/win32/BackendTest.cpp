// The back end's own services: the system's case tables and font measure, deferred tasks run by
// the message loop in order, the executable's resources, and the throw sites of the fallback box.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/application/Application.h"
#include "platform/application/MessageBox.h"
#include "platform/backend/Backend.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Resources.h"
#include "platform/core/ThrowSite.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/WinApi.h"
#include "unit1/Unit1.h"

namespace {

// Checks the current back end and the program's resources against values known beforehand, inside
// the test executable itself. The message loop test queues its tasks first and then blocks in the
// loop until the last task quits it, with the tasks and the message box hook writing to one shared
// vector. The resource tests compare embedded bytes with a file on disk, let the system build an
// icon from them, and rely on the form's layout being absent.
platform::backend::Backend& Native() {
    return platform::backend::CurrentBackend();
}

TEST(Backend, LowerCaseUsesTheSystemsCaseTables) {
    EXPECT_EQ(Native().LowerCase("IPHER"), "ipher");
    // Beyond ASCII too: Ä Ö Ü and Greek capitals.
    EXPECT_EQ(Native().LowerCase("\xC3\x84\xC3\x96\xC3\x9C \xCE\xA3\xCE\xA9"),
              "\xC3\xA4\xC3\xB6\xC3\xBC \xCF\x83\xCF\x89");
}

TEST(Backend, TheStoredFontMeasuresThirteenPixelsHighAtNinetySixPixelsPerInch) {
    if (Native().ScreenPixelsPerInch() != 96)
        GTEST_SKIP() << "the screen is not at 96 pixels per inch";
    EXPECT_EQ(Native().TextHeight({"Tahoma", 11}), 13);
}

TEST(Backend, TheExecutableFileNameHasNoDirectory) {
    const std::string name = Native().ExecutableFileName();
    EXPECT_EQ(name.find('\\'), std::string::npos);
    EXPECT_EQ(name, "cipherdisk_win32_test.exe");
}

TEST(MessageLoop, DeferredTasksRunInOrderAndAFailingOneDoesNotStopTheLoop) {
    TApplication application;
    std::vector<int> ran;
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
        // The box text is the exception's message with a full stop added, so "Broken" arrives as
        // "Broken." and records 0; another text would record -1 and fail the final comparison.
        ran.push_back(r.text == "Broken." ? 0 : -1);
        return platform::BoxAnswer::Ok;
    });
    Native().Defer([&] { ran.push_back(1); });
    Native().Defer([&] { throw Exception("Broken"); });
    // Queued behind the throwing task, so the 2 appears only if the loop outlives the exception.
    // It also ends the loop, without which RunMessageLoop would not return.
    Native().Defer([&] {
        ran.push_back(2);
        Native().QuitMessageLoop();
    });
    Native().RunMessageLoop();
    // The hook holds a reference to the local vector, so it is removed before that vector goes out
    // of scope.
    platform::SetMessageBoxHook({});
    EXPECT_EQ(ran, (std::vector<int>{1, 0, 2}));
}

std::vector<std::uint8_t> FileBytes(const char* path) {
    // Binary mode keeps line-end bytes untranslated. A file that cannot be opened yields an empty
    // vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Resources, RcdataIsFoundByNameWithoutRegardToCase) {
    const auto found = platform::FindProgramResource("test_Data");
    ASSERT_TRUE(found.has_value());
    const std::vector<std::uint8_t> expected = FileBytes(CIPHERDISK_TEST_DATA);
    // Stops an unreadable file from matching an empty resource.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::vector<std::uint8_t>(found->begin(), found->end()), expected);
}

TEST(Resources, AnIconIsFoundAsTheImageTheSystemMakesAnIconOf) {
    const auto found = platform::FindProgramResource("TESTICON");
    ASSERT_TRUE(found.has_value());
    // One 32 × 32 image at 32 bits per pixel: its header, colours and the one-bit mask.
    EXPECT_EQ(found->size(), 40u + 32u * 32u * 4u + 32u * 4u);
    HICON icon = CreateIconFromResourceEx(const_cast<PBYTE>(found->data()),
                                          static_cast<DWORD>(found->size()), TRUE, 0x00030000, 0, 0,
                                          LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    // GetIconInfo hands out bitmaps of its own, which the caller must delete apart from the icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

TEST(Resources, AMissingLayoutFailsTheWindowsConstructionByName) {
    EXPECT_FALSE(platform::FindProgramResource("TFORM1").has_value());
    TApplication application;
    try {
        application.CreateForm(Form1);
        FAIL() << "the window was built without its layout";
    } catch (const EResNotFound& e) {
        // The neutral reader names the window class whose layout is missing.
        EXPECT_EQ(e.Message(), "Resource TForm1 not found");
    }
    EXPECT_EQ(Form1, nullptr);
}

TEST(ThrowSites, AThrowIsPlacedInTheExecutableAtAnOffsetInsideIt) {
    platform::CaughtFailure caught;
    try {
        throw 42;
    } catch (...) {
        // The exception is current only while its handler runs, so it is captured here and
        // examined afterwards.
        caught = platform::CaptureCurrentFailure();
    }
    EXPECT_EQ(caught.className, "int");
    EXPECT_EQ(caught.site.module, "cipherdisk_win32_test.exe");
    // A module handle is the address its image is loaded at, where the DOS header lies; e_lfanew
    // leads from there to the headers holding the image's size, the upper bound for the offset.
    const auto* image = reinterpret_cast<const IMAGE_DOS_HEADER*>(GetModuleHandleW(nullptr));
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        reinterpret_cast<const std::uint8_t*>(image) + image->e_lfanew);
    EXPECT_GT(caught.site.offset, 0u);
    EXPECT_LT(caught.site.offset, headers->OptionalHeader.SizeOfImage);
}

}  // namespace
