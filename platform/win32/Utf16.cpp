#include "platform/win32/Utf16.h"

#include <algorithm>
#include <limits>

#include "platform/win32/WinApi.h"

namespace platform::win32 {
namespace {
// The conversions take int lengths; a longer text is cut, which no text of a window reaches.
int ClampedLength(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max() / 4));
}
}  // namespace

std::wstring Widen(std::string_view utf8) {
    std::wstring out;
    WidenInto(utf8, out);
    return out;
}

void WidenInto(std::string_view utf8, std::wstring& out) {
    if (utf8.empty()) {
        out.clear();
        return;
    }
    const int length = ClampedLength(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    out.resize(static_cast<std::size_t>(needed));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, out.data(), needed);
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int length = ClampedLength(utf16.size());
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, out.data(), needed, nullptr, nullptr);
    return out;
}

std::wstring FileNameOf(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

std::wstring ModulePath(void* module) {
    // The call cuts a path that does not fit and says so only by filling the whole buffer.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(static_cast<HMODULE>(module), path.data(),
                                           static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

}  // namespace platform::win32
