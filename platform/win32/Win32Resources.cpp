/*
 * Serves embedded resources by name from the running executable, as views of its mapped image and
 * not as copies. A lookup tries raw data first, then an icon group, from which one image is picked
 * and loaded by its number. The raw blocks handed out are remembered, so that a later query can
 * tell whether some bytes lie within one of them.
 */
#include "platform/win32/Win32Resources.h"

#include "platform/core/Resources.h"

#include <vector>
#include "platform/win32/Utf16.h"
#include "platform/win32/WinApi.h"

namespace platform::win32 {
namespace {

std::optional<std::span<const std::uint8_t>> Load(const wchar_t* name, const wchar_t* type) {
    HRSRC info = FindResourceW(nullptr, name, type);
    if (!info)
        return std::nullopt;
    HGLOBAL handle = LoadResource(nullptr, info);
    const DWORD size = SizeofResource(nullptr, info);
    const void* data = handle ? LockResource(handle) : nullptr;
    if (!data)
        return std::nullopt;
    return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), size);
}

class ExecutableResources : public ResourceSource {
public:
    std::optional<std::span<const std::uint8_t>> Find(std::string_view name) override {
        const std::wstring wide = Widen(name);
        if (auto data = Load(wide.c_str(), RT_RCDATA)) {
            // A block of the executable's own image stays mapped until the process ends.
            found_.push_back(*data);
            return data;
        }
        const auto group = Load(wide.c_str(), RT_GROUP_ICON);
        if (!group)
            return std::nullopt;
        // The group is only a directory of images: an answer of 3, say, means that the bytes are
        // in the RT_ICON resource numbered 3.
        const int id = LookupIconIdFromDirectoryEx(const_cast<PBYTE>(group->data()), TRUE, 0, 0,
                                                   LR_DEFAULTCOLOR);
        if (id == 0)
            return std::nullopt;
        return Load(MAKEINTRESOURCEW(id), RT_ICON);
    }

    bool Holds(std::span<const std::uint8_t> bytes) const override {
        for (const auto& block : found_) {
            if (BlockContains(block, bytes))
                return true;
        }
        return false;
    }

private:
    std::vector<std::span<const std::uint8_t>> found_;
};

}  // namespace

void InstallSystemResources() {
    // Static, because only its address is handed over: it must stay valid after this function
    // returns.
    static ExecutableResources source;
    SetResourceSource(&source);
}

void UninstallSystemResources() {
    SetResourceSource(nullptr);
}

}  // namespace platform::win32
