// The track bar as assistive technology reads it through Active Accessibility: the object that
// AccessibleObjectFromWindow gives for its window, the system's own with, once the track bar has
// a description, that description as its value.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>

#include "platform/controls/Form.h"
#include "platform/controls/TrackBar.h"
#include "platform/win32/AccessibleValueText.h"
#include "platform/win32/Win32Window.h"
#include "platform/win32/WinApi.h"
// After the system's headers, which WinApi.h brings in its own order.
#include <oleacc.h>

namespace {

std::wstring Text(HRESULT result, BSTR text) {
    std::wstring copy =
        SUCCEEDED(result) && text ? std::wstring(text) : L"<" + std::to_wstring(result) + L">";
    SysFreeString(text);
    return copy;
}

class AccessibleTrackBar : public testing::Test {
protected:
    AccessibleTrackBar() {
        CoInitialize(nullptr);
        bar->SetParent(&form);
        bar->SetBounds(23, 480, 475, 45);
        bar->SetMax(49);
        bar->SetMin(1);
        bar->SetPosition(25);
        bar->SetAccessibleName("Rotation");
    }
    ~AccessibleTrackBar() override { CoUninitialize(); }

    HWND Window() const {
        return dynamic_cast<platform::win32::WindowHolder&>(bar->Native()).Handle();
    }

    // The value and the name of an object for the track bar.
    static std::pair<std::wstring, std::wstring> Read(IAccessible* object) {
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR value = nullptr;
        BSTR name = nullptr;
        const HRESULT valueRead = object->get_accValue(self, &value);
        const HRESULT nameRead = object->get_accName(self, &name);
        object->Release();
        return {Text(valueRead, value), Text(nameRead, name)};
    }

    // The object the track bar's window answers a reader with.
    IAccessible* Object() {
        IAccessible* object = nullptr;
        const HRESULT found =
            AccessibleObjectFromWindow(Window(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&object));
        return SUCCEEDED(found) ? object : nullptr;
    }
    std::pair<std::wstring, std::wstring> Read() {
        IAccessible* object = Object();
        return object ? Read(object) : std::pair<std::wstring, std::wstring>{L"<no object>", L""};
    }

    // What the system itself makes of the track bar.
    std::pair<std::wstring, std::wstring> ReadStandard() {
        IAccessible* object = nullptr;
        const HRESULT made =
            CreateStdAccessibleObject(Window(), static_cast<LONG>(OBJID_CLIENT), IID_IAccessible,
                                      reinterpret_cast<void**>(&object));
        if (FAILED(made) || !object)
            return {L"<no object: " + std::to_wstring(made) + L">", L""};
        return Read(object);
    }

    TForm form{nullptr};
    TTrackBar* bar = new TTrackBar(&form);
};

TEST_F(AccessibleTrackBar, ValueIsTheDescriptionOnceThereIsOne) {
    // Without a description the object is the system's own; where the system makes none for a
    // track bar, there is nothing to wrap.
    const auto standard = ReadStandard();
    std::wcout << L"the system's object: value '" << standard.first << L"', name '"
               << standard.second << L"'" << std::endl;
    if (standard.first.rfind(L"<no object", 0) == 0)
        GTEST_SKIP() << "the system makes no accessible object for a track bar";
    EXPECT_EQ(Read(), standard);

    // Away from either end, whose words say so.
    bar->SetPosition(5);
    bar->SetAccessibleDescription("step 2 of 24, turned 15\u00B0 clockwise");
    const auto [value, name] = Read();
    EXPECT_EQ(value, L"step 2 of 24, turned 15\u00B0 clockwise");
    EXPECT_EQ(name, standard.second);
}

// The same wrapping on an edit box, whose object the system makes where it makes any: a reader's
// request reaches the control, which answers with the system's object, its value now the words.
// Wine 8 makes both, so the tests run under Wine too.
TEST(AccessibleValueText, WrapsTheSystemsObject) {
    CoInitialize(nullptr);
    const HWND box = CreateWindowExW(0, L"EDIT", L"25", WS_OVERLAPPEDWINDOW, 0, 0, 100, 30, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(box, nullptr);
    const auto read = [box](IAccessible** kept = nullptr) {
        IAccessible* object = nullptr;
        const HRESULT found =
            AccessibleObjectFromWindow(box, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&object));
        if (FAILED(found) || !object)
            return L"<no object: " + std::to_wstring(found) + L">";
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR value = nullptr;
        // The call first: as arguments of one call, the two are read in no set order.
        const HRESULT valueRead = object->get_accValue(self, &value);
        const std::wstring text = Text(valueRead, value);
        if (kept)
            *kept = object;
        else
            object->Release();
        return text;
    };
    const std::wstring standard = read();
    std::wcout << L"the system's object for an edit box: value '" << standard << L"'" << std::endl;
    if (standard.rfind(L"<no object", 0) == 0) {
        DestroyWindow(box);
        CoUninitialize();
        GTEST_SKIP() << "the system makes no accessible object for an edit box";
    }
    {
        platform::win32::AccessibleValueText words(box);
        // No words yet: the system's value.
        EXPECT_EQ(read(), standard);
        words.Set(L"step 2 of 24, turned 15\u00B0 clockwise");
        IAccessible* kept = nullptr;
        EXPECT_EQ(read(&kept), L"step 2 of 24, turned 15\u00B0 clockwise");
        // An object a reader keeps gives the words of the moment.
        words.Set(L"step 3 of 24, turned 30\u00B0 clockwise");
        ASSERT_NE(kept, nullptr);
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR value = nullptr;
        const HRESULT valueRead = kept->get_accValue(self, &value);
        EXPECT_EQ(Text(valueRead, value), L"step 3 of 24, turned 30\u00B0 clockwise");
        kept->Release();
    }
    // Once the words are gone, the control answers as before.
    EXPECT_EQ(read(), standard);
    DestroyWindow(box);
    CoUninitialize();
}

}  // namespace
