// win32_probe: looks at the running program's main window from another process, as assistive
// technology would, and starts the program as a launcher with a show command would.
//   win32_probe text            the step box's text
//   win32_probe state           normal, minimized or maximized
//   win32_probe thumb           the slider thumb's centre, in the window's client pixels
//   win32_probe pictures        each graphic a screen reader finds shown in the window, as a
//                               line "name: description", read through Active Accessibility
//   win32_probe close           asks the window to close, as its close button does
//   win32_probe launch N EXE    starts EXE with show command N and exits with its exit code
#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/win32/Utf16.h"
#include "platform/win32/WinApi.h"
// After the system's headers, which WinApi.h brings in its own order.
#include <oleacc.h>

#include <vector>

namespace {

HWND MainWindow() {
    return FindWindowW(L"CipherDiskForm", nullptr);
}

int Fail(const char* what) {
    std::fprintf(stderr, "win32_probe: %s\n", what);
    return 2;
}

int PrintText(HWND form) {
    HWND box = FindWindowExW(form, nullptr, L"Edit", nullptr);
    if (!box)
        return Fail("the window has no edit box");
    wchar_t text[256] = {};
    SendMessageW(box, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    std::printf("%s\n", platform::win32::Narrow(text).c_str());
    return 0;
}

int PrintThumb(HWND form) {
    HWND slider = FindWindowExW(form, nullptr, TRACKBAR_CLASSW, nullptr);
    if (!slider)
        return Fail("the window has no slider");
    // The thumb's rectangle is only to be had in the slider's own process.
    RECT thumb{};
    DWORD process = 0;
    GetWindowThreadProcessId(slider, &process);
    HANDLE handle =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!handle)
        return Fail("cannot open the program's process");
    void* remote = VirtualAllocEx(handle, nullptr, sizeof thumb, MEM_COMMIT, PAGE_READWRITE);
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(remote));
    SIZE_T read = 0;
    ReadProcessMemory(handle, remote, &thumb, sizeof thumb, &read);
    VirtualFreeEx(handle, remote, 0, MEM_RELEASE);
    CloseHandle(handle);
    POINT centre{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    MapWindowPoints(slider, form, &centre, 1);
    std::printf("%ld %ld\n", centre.x, centre.y);
    return 0;
}

// As a reader walks the window: the client area's object, its children, and of each one that is
// a graphic and not invisible, its name and description.
int PrintPictures(HWND form) {
    CoInitialize(nullptr);
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(form, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&client))))
        return Fail("the window gives no accessible object");
    LONG count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG obtained = 0;
    if (count > 0 && FAILED(AccessibleChildren(client, 0, count, children.data(), &obtained)))
        return Fail("the window's object gives no children");
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        IAccessible* object = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal &&
            SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible,
                                                     reinterpret_cast<void**>(&object)))) {
            VARIANT self;
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            VARIANT role, state;
            VariantInit(&role);
            VariantInit(&state);
            BSTR name = nullptr, description = nullptr;
            object->get_accRole(self, &role);
            object->get_accState(self, &state);
            if (role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_GRAPHIC && state.vt == VT_I4 &&
                !(state.lVal & STATE_SYSTEM_INVISIBLE) &&
                object->get_accName(self, &name) == S_OK &&
                object->get_accDescription(self, &description) == S_OK)
                std::printf("%s: %s\n", platform::win32::Narrow(name).c_str(),
                            platform::win32::Narrow(description).c_str());
            SysFreeString(name);
            SysFreeString(description);
            object->Release();
        }
        VariantClear(&child);
    }
    client->Release();
    CoUninitialize();
    return 0;
}

int Launch(int showCommand, const wchar_t* program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return Fail("cannot start the program");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wcscmp(argv[1], L"launch") == 0)
        return Launch(static_cast<int>(std::wcstol(argv[2], nullptr, 10)), argv[3]);
    if (argc != 2)
        return Fail("usage: win32_probe text | state | thumb | pictures | close | launch N EXE");
    HWND form = MainWindow();
    if (!form)
        return Fail("the program's window is not there");
    if (std::wcscmp(argv[1], L"text") == 0)
        return PrintText(form);
    if (std::wcscmp(argv[1], L"thumb") == 0)
        return PrintThumb(form);
    if (std::wcscmp(argv[1], L"pictures") == 0)
        return PrintPictures(form);
    if (std::wcscmp(argv[1], L"close") == 0)
        return PostMessageW(form, WM_CLOSE, 0, 0) ? 0 : Fail("cannot ask the window to close");
    if (std::wcscmp(argv[1], L"state") == 0) {
        std::printf("%s\n", IsIconic(form) ? "minimized" : IsZoomed(form) ? "maximized" : "normal");
        return 0;
    }
    return Fail("unknown request");
}
