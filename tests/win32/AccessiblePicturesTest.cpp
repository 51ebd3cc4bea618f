// The program's window as a screen reader reads it through Active Accessibility: the object of
// its client area (AccessibleObjectFromWindow), its children (AccessibleChildren), and of each
// picture its role, name, description, state and place, with the object under a point and the
// object an event names, as a reader finds them.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/application/Application.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/Win32Window.h"
#include "platform/win32/WinApi.h"
#include "unit1/Unit1.h"
// After the system's headers, which WinApi.h brings in its own order.
#include <oleacc.h>

namespace {

using platform::win32::Widen;

HWND WindowOf(const TWinControl& control) {
    return dynamic_cast<platform::win32::WindowHolder&>(control.Native()).Handle();
}

void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// A text the object gives through `get` (a method taking the child and the BSTR to fill).
template <typename Get>
std::wstring Text(Get get) {
    BSTR text = nullptr;
    const HRESULT result = get(&text);
    std::wstring copy = result == S_OK && text ? std::wstring(text)
                        : SUCCEEDED(result)    ? std::wstring()
                                               : L"<error " + std::to_wstring(result) + L">";
    SysFreeString(text);
    return copy;
}

// What a reader learns of an object.
struct Read {
    LONG role = 0;
    std::wstring name;
    std::wstring description;
    LONG state = 0;
    std::array<LONG, 4> place{};  // left, top, width, height on the screen
    bool Shown() const { return !(state & STATE_SYSTEM_INVISIBLE); }
};

Read ReadObject(IAccessible* object, VARIANT child = Self()) {
    Read read;
    VARIANT role;
    VariantInit(&role);
    if (object->get_accRole(child, &role) == S_OK && role.vt == VT_I4)
        read.role = role.lVal;
    VariantClear(&role);
    read.name = Text([&](BSTR* text) { return object->get_accName(child, text); });
    read.description =
        Text([&](BSTR* text) { return object->get_accDescription(child, text); });
    VARIANT state;
    VariantInit(&state);
    if (object->get_accState(child, &state) == S_OK && state.vt == VT_I4)
        read.state = state.lVal;
    VariantClear(&state);
    LONG left = 0, top = 0, width = 0, height = 0;
    if (object->accLocation(&left, &top, &width, &height, child) == S_OK)
        read.place = {left, top, width, height};
    return read;
}

// The position report the system's track bar sends for a key.
void MoveTo(int position) {
    HWND slider = WindowOf(*Form1->TrackBar1);
    const auto from = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
    SendMessageW(GetParent(slider), WM_HSCROLL,
                 MAKEWPARAM(position < from ? TB_LINEUP : TB_LINEDOWN, 0),
                 reinterpret_cast<LPARAM>(slider));
    PumpMessages();
}

std::array<LONG, 4> OnScreen(const TControl& control) {
    POINT corner{control.Left(), control.Top()};
    ClientToScreen(WindowOf(*Form1), &corner);
    return {corner.x, corner.y, control.Width(), control.Height()};
}

class AccessiblePictures : public testing::Test {
protected:
    AccessiblePictures() {
        CoInitialize(nullptr);
        Application = &*application;
        application->CreateForm(Form1);
        Form1->Show();
        PumpMessages();
    }
    ~AccessiblePictures() override {
        Application = nullptr;
        Form1 = nullptr;
        CoUninitialize();
    }

    // The client area's object, as AccessibleObjectFromWindow gives it to a reader.
    static IAccessible* ClientObject() {
        IAccessible* object = nullptr;
        const HRESULT found = AccessibleObjectFromWindow(
            WindowOf(*Form1), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
            reinterpret_cast<void**>(&object));
        EXPECT_EQ(found, S_OK);
        return SUCCEEDED(found) ? object : nullptr;
    }

    // The client area's children that are objects of their own, in the order given.
    static std::vector<IAccessible*> Children(IAccessible* parent) {
        LONG count = 0;
        EXPECT_EQ(parent->get_accChildCount(&count), S_OK);
        std::vector<VARIANT> children(static_cast<std::size_t>(count));
        LONG obtained = 0;
        EXPECT_EQ(AccessibleChildren(parent, 0, count, children.data(), &obtained), S_OK);
        EXPECT_EQ(obtained, count);
        std::vector<IAccessible*> objects;
        for (LONG i = 0; i < obtained; ++i) {
            VARIANT& child = children[static_cast<std::size_t>(i)];
            IAccessible* object = nullptr;
            if (child.vt == VT_DISPATCH && child.pdispVal &&
                SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible,
                                                         reinterpret_cast<void**>(&object))))
                objects.push_back(object);
            VariantClear(&child);
        }
        return objects;
    }

    // The graphics among the client area's children, read now; `shown` lists on the standard
    // output what a reader meets there, hidden objects left out.
    static std::vector<Read> Graphics(bool shown = false) {
        std::vector<Read> graphics;
        IAccessible* client = ClientObject();
        if (!client)
            return graphics;
        for (IAccessible* child : Children(client)) {
            const Read read = ReadObject(child);
            if (shown && read.Shown())
                std::wcout << L"child: role " << read.role << L", name '" << read.name
                           << L"', description '" << read.description.substr(0, 60) << L"'"
                           << std::endl;
            if (read.role == ROLE_SYSTEM_GRAPHIC)
                graphics.push_back(read);
            child->Release();
        }
        client->Release();
        return graphics;
    }

    static std::vector<Read> Shown(const std::vector<Read>& graphics) {
        std::vector<Read> shown;
        for (const Read& read : graphics) {
            if (read.Shown())
                shown.push_back(read);
        }
        return shown;
    }

    std::optional<TApplication> application{std::in_place};
};

TEST_F(AccessiblePictures, TheShownDiskCarriesItsStepsPairs) {
    std::vector<Read> graphics = Graphics(true);
    // The printed disk, then the 24 inner disks in their painting order.
    ASSERT_EQ(graphics.size(), 25u);
    EXPECT_EQ(graphics[0].name, L"Printed cipher disk");
    EXPECT_EQ(graphics[0].description, L"scan of the printed two-ring cipher disk");
    EXPECT_TRUE(graphics[0].Shown());
    EXPECT_EQ(graphics[0].place, OnScreen(*Form1->Image25));
    for (int k = 1; k <= 24; ++k) {
        const auto* disk = dynamic_cast<TImage*>(Form1->FindComponent("Image" + std::to_string(k)));
        ASSERT_NE(disk, nullptr);
        const Read& read = graphics[static_cast<std::size_t>(k)];
        EXPECT_EQ(read.name, L"Inner disk") << k;
        // The words are the window's own, whole, as the other back ends give them.
        EXPECT_EQ(read.description, Widen(disk->AccessibleDescription())) << k;
        EXPECT_EQ(read.place, OnScreen(*disk)) << k;
    }

    // The window opens at position 25, step 1; only that inner disk is there to be read.
    std::vector<Read> shown = Shown(graphics);
    ASSERT_EQ(shown.size(), 2u);
    const std::wstring step1 = L"inner disk not turned, step 1: A1 against A1, B2 against B8, ";
    EXPECT_EQ(shown[1].description.substr(0, step1.size()), step1);

    // A step later the reader finds the next disk, its words those of step 2.
    MoveTo(26);
    shown = Shown(Graphics());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, L"Printed cipher disk");
    EXPECT_EQ(shown[1].name, L"Inner disk");
    const std::wstring step2 =
        L"inner disk turned 15\u00B0 clockwise, step 2: A1 against Z18, B2 against A1, ";
    EXPECT_EQ(shown[1].description.substr(0, step2.size()), step2);
    const std::wstring last = L", Z24 against Y11";
    ASSERT_GT(shown[1].description.size(), last.size());
    EXPECT_EQ(shown[1].description.substr(shown[1].description.size() - last.size()), last);

    // Position 49 is step 1 again.
    MoveTo(49);
    shown = Shown(Graphics());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].description, Widen(Form1->Image1->AccessibleDescription()));
}

TEST_F(AccessiblePictures, AnObjectAReaderKeepsFollowsTheWindow) {
    IAccessible* client = ClientObject();
    ASSERT_NE(client, nullptr);
    std::vector<IAccessible*> children = Children(client);
    IAccessible* step1 = nullptr;
    for (IAccessible* child : children) {
        const Read read = ReadObject(child);
        if (!step1 && read.role == ROLE_SYSTEM_GRAPHIC && read.name == L"Inner disk" &&
            read.Shown())
            step1 = child;
        else
            child->Release();
    }
    ASSERT_NE(step1, nullptr);
    // Its parent is the client area's object, which has it among its children.
    IDispatch* parent = nullptr;
    ASSERT_EQ(step1->get_accParent(&parent), S_OK);
    IAccessible* parentObject = nullptr;
    ASSERT_EQ(parent->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&parentObject)),
              S_OK);
    LONG count = 0;
    EXPECT_EQ(parentObject->get_accChildCount(&count), S_OK);
    LONG clientCount = 0;
    EXPECT_EQ(client->get_accChildCount(&clientCount), S_OK);
    EXPECT_EQ(count, clientCount);
    parentObject->Release();
    parent->Release();

    // Hidden by a step, it says so; back at its step it is shown again.
    MoveTo(27);
    EXPECT_FALSE(ReadObject(step1).Shown());
    MoveTo(25);
    EXPECT_TRUE(ReadObject(step1).Shown());

    // Once the window is gone, it answers that it is gone, and nothing breaks.
    Application = nullptr;
    Form1 = nullptr;
    application.reset();
    BSTR name = nullptr;
    EXPECT_TRUE(FAILED(step1->get_accName(Self(), &name)));
    EXPECT_EQ(name, nullptr);
    VARIANT state;
    EXPECT_TRUE(FAILED(step1->get_accState(Self(), &state)));
    step1->Release();
    client->Release();
}

TEST_F(AccessiblePictures, APointAndAnEventFindTheDiskShown) {
    // Under the pointer: the inner disk shown over the printed disk, the printed disk beside it,
    // and the slider's own window over its area.
    const auto under = [](int x, int y) {
        POINT point{x, y};
        ClientToScreen(WindowOf(*Form1), &point);
        IAccessible* object = nullptr;
        VARIANT child;
        VariantInit(&child);
        Read read;
        if (AccessibleObjectFromPoint(point, &object, &child) == S_OK && object) {
            read = ReadObject(object, child);
            object->Release();
        }
        VariantClear(&child);
        return read;
    };
    MoveTo(28);
    const TImage& disk = *Form1->Image4;
    const Read centre = under(disk.Left() + disk.Width() / 2, disk.Top() + disk.Height() / 2);
    EXPECT_EQ(centre.role, ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(centre.description, Widen(disk.AccessibleDescription()));
    const TImage& scan = *Form1->Image25;
    const Read corner = under(scan.Left() + 2, scan.Top() + 2);
    EXPECT_EQ(corner.name, L"Printed cipher disk");
    const TTrackBar& bar = *Form1->TrackBar1;
    const Read slider = under(bar.Left() + bar.Width() / 2, bar.Top() + bar.Height() / 2);
    EXPECT_NE(slider.role, ROLE_SYSTEM_GRAPHIC);

    // A reader that has read the window hears of a step as the system's events, and the object
    // an event names is the disk now shown.
    static std::vector<std::pair<LONG, LONG>> events;
    events.clear();
    const HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_SHOW, EVENT_OBJECT_HIDE, nullptr,
        [](HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
            if (object == OBJID_CLIENT)
                events.emplace_back(static_cast<LONG>(event), child);
        },
        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    MoveTo(29);
    for (int i = 0; i < 20 && events.size() < 2; ++i) {
        Sleep(10);
        PumpMessages();
    }
    UnhookWinEvent(hook);
    LONG shownChild = 0;
    int hidden = 0;
    for (const auto& [event, child] : events) {
        if (event == static_cast<LONG>(EVENT_OBJECT_SHOW))
            shownChild = child;
        else
            ++hidden;
    }
    EXPECT_EQ(hidden, 1);
    ASSERT_NE(shownChild, 0);
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    ASSERT_EQ(AccessibleObjectFromEvent(WindowOf(*Form1), static_cast<DWORD>(OBJID_CLIENT),
                                        static_cast<DWORD>(shownChild), &object, &child),
              S_OK);
    const Read named = ReadObject(object, child);
    object->Release();
    VariantClear(&child);
    EXPECT_EQ(named.description, Widen(Form1->Image5->AccessibleDescription()));
    EXPECT_TRUE(named.Shown());
}

}  // namespace
