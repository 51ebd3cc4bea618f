#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/win32/WinApi.h"

namespace platform::win32 {

// Gives a control's accessible value in words. The system describes a track bar by its position
// alone ("26"), which screen readers speak on every change; while this object lives, the
// control answers assistive technology's request for its object (WM_GETOBJECT) with the system's
// own object, wrapped so that its value is the words set here when there are any.
class AccessibleValueText {
public:
    explicit AccessibleValueText(HWND control);
    ~AccessibleValueText();
    AccessibleValueText(const AccessibleValueText&) = delete;
    AccessibleValueText& operator=(const AccessibleValueText&) = delete;

    // Tells assistive technology that the value changed.
    void Set(const std::wstring& words);
    // The same from UTF-8, without allocating once the words have been as long: a slider's
    // words change at every step.
    void Set(std::string_view utf8);

private:
    HWND control_;
    // Shared with the objects handed out, which a reader may keep after the control is gone.
    std::shared_ptr<std::wstring> words_ = std::make_shared<std::wstring>();
    std::wstring converted_;  // the words of the next Set, kept for its storage
};

}  // namespace platform::win32
