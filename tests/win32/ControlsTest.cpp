// The native controls as the system drives them: the track bar's scroll notifications reach
// OnChange once each with the position read back, a wheel turn over the form reaches the slider,
// and the edit box's text crosses between UTF-16 and UTF-8 both ways.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/TrackBar.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Window.h"
#include "platform/win32/WinApi.h"

namespace {

HWND WindowOf(const TWinControl& control) {
    return dynamic_cast<platform::win32::WindowHolder&>(control.Native()).Handle();
}

class Controls : public testing::Test {
protected:
    Controls() {
        form.SetClientWidth(528);
        form.SetClientHeight(582);
        bar->SetParent(&form);
        bar->SetBounds(23, 480, 475, 45);
        bar->SetMax(49);
        bar->SetMin(1);
        bar->SetPosition(25);
        bar->SetOnChange([this](TObject*) {
            // The position the handler reads is the one the control shows.
            EXPECT_EQ(bar->Position(), SendMessageW(WindowOf(*bar), TBM_GETPOS, 0, 0));
            seen.push_back(bar->Position());
        });
        edit->SetParent(&form);
        edit->SetBounds(240, 518, 49, 21);
    }
    void Key(WPARAM key) {
        SendMessageW(WindowOf(*bar), WM_KEYDOWN, key, 1);
        SendMessageW(WindowOf(*bar), WM_KEYUP, key, 0xC0000001);
    }

    TForm form{nullptr};
    TTrackBar* bar = new TTrackBar(&form);
    TEdit* edit = new TEdit(&form);
    std::vector<int> seen;
};

TEST_F(Controls, EveryKeyOfTheSliderRunsOnChangeOnceWithThePositionReadBack) {
    struct Press {
        const char* what;
        WPARAM key;
        int position;
    };
    const Press presses[] = {
        {"Right", VK_RIGHT, 26},
        {"Left", VK_LEFT, 25},
        {"Page Down pages by 2", VK_NEXT, 27},
        {"Page Up", VK_PRIOR, 25},
        {"End", VK_END, 49},
        {"Right at the end leaves 49", VK_RIGHT, 49},
        {"Home", VK_HOME, 1},
        {"Left at the start leaves 1", VK_LEFT, 1},
    };
    for (const Press& p : presses) {
        seen.clear();
        Key(p.key);
        ASSERT_FALSE(seen.empty()) << p.what;
        // The key's line or page step, then the end of the scroll: each reaches the handler.
        for (int position : seen)
            EXPECT_EQ(position, p.position) << p.what;
        EXPECT_LE(seen.size(), 2u) << p.what;
        EXPECT_EQ(bar->Position(), p.position) << p.what;
    }
}

TEST_F(Controls, SettingThePositionFromCodeSendsNoNotification) {
    bar->SetPosition(25);
    seen.clear();
    bar->SetPosition(30);
    // One run, from the neutral side's own rule for a moved position; none from the control.
    EXPECT_EQ(seen, std::vector<int>{30});
}

TEST_F(Controls, AWheelTurnOverTheFormThatNoControlTookTurnsTheSlider) {
    // Only a slider that is seen takes the turn.
    ShowWindow(WindowOf(form), SW_SHOWNOACTIVATE);
    seen.clear();
    SendMessageW(WindowOf(form), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(100, 100));
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(bar->Position(), 25);
    EXPECT_EQ(seen.back(), bar->Position());
}

TEST_F(Controls, TheBoxTextCrossesBetweenUtf16AndUtf8) {
    edit->SetText(
        "15\xC2\xB0 Gr\xC3\xBC\xC3\x9F"
        "e");
    wchar_t shown[32] = {};
    GetWindowTextW(WindowOf(*edit), shown, 32);
    EXPECT_EQ(std::wstring(shown), L"15\u00B0 Gr\u00FC\u00DFe");

    // What the user types reaches the neutral side through the change notification.
    SetWindowTextW(WindowOf(*edit), L"\u00C4\U0001F600");
    EXPECT_EQ(edit->Text(), "\xC3\x84\xF0\x9F\x98\x80");
}

TEST_F(Controls, TheBoxTakesNoMoreThanItsLimit) {
    const std::wstring tooLong(40000, L'7');
    SendMessageW(WindowOf(*edit), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(tooLong.c_str()));
    EXPECT_EQ(edit->Text().size(), 32767u);
}

TEST_F(Controls, TheFormsClientAreaHasTheSizeAsked) {
    RECT client{};
    GetClientRect(WindowOf(form), &client);
    EXPECT_EQ(client.right - client.left, 528);
    EXPECT_EQ(client.bottom - client.top, 582);
}

TEST_F(Controls, TheBoxLiesAboveTheSliderWhereTheyOverlap) {
    // The box was put into the form after the slider, so it is the upper window of the two.
    HWND above = GetWindow(WindowOf(*bar), GW_HWNDPREV);
    EXPECT_EQ(above, WindowOf(*edit));
    EXPECT_TRUE(GetWindowLongPtrW(WindowOf(*bar), GWL_STYLE) & WS_CLIPSIBLINGS);
}

TEST_F(Controls, TheErrorBoxIsModalToTheWholeApplicationAndGivesTheFocusBack) {
    TForm other{nullptr};
    other.Show();
    form.Show();
    SetForegroundWindow(WindowOf(form));
    edit->SetFocus();
    ASSERT_EQ(GetActiveWindow(), WindowOf(form));
    ASSERT_EQ(GetFocus(), WindowOf(*edit));

    // While the box is up, another thread looks at the windows and then presses OK.
    std::atomic<bool> found{false}, formDisabled{false}, otherDisabled{false};
    std::thread user([&] {
        HWND box = nullptr;
        for (int i = 0; i < 400 && !box; ++i) {
            box = FindWindowW(nullptr, L"Modal test");
            Sleep(25);
        }
        if (!box)
            return;
        found = true;
        formDisabled = !IsWindowEnabled(WindowOf(form));
        otherDisabled = !IsWindowEnabled(WindowOf(other));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    const platform::BoxAnswer answer = platform::win32::ShowWin32MessageBox(
        {"The box's text.", "Modal test", platform::BoxFlags::Ok | platform::BoxFlags::IconError});
    user.join();
    ASSERT_TRUE(found) << "no box was shown";
    EXPECT_EQ(answer, platform::BoxAnswer::Ok);
    EXPECT_TRUE(formDisabled);
    EXPECT_TRUE(otherDisabled);
    EXPECT_TRUE(IsWindowEnabled(WindowOf(form)));
    EXPECT_TRUE(IsWindowEnabled(WindowOf(other)));
    EXPECT_EQ(GetFocus(), WindowOf(*edit));
}

}  // namespace
