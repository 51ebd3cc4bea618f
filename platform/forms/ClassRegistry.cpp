#include "platform/forms/ClassRegistry.h"

#include <map>
#include <string>

#include "platform/controls/Edit.h"
#include "platform/controls/Image.h"
#include "platform/controls/TrackBar.h"

namespace platform {
namespace {

std::map<std::string, RegisteredClass, std::less<>>& registry() {
    static std::map<std::string, RegisteredClass, std::less<>> classes = [] {
        std::map<std::string, RegisteredClass, std::less<>> standard;
        const auto add = [&standard](const ClassInfo& info, ComponentFactory create) {
            standard[std::string(info.name)] = {&info, std::move(create)};
        };
        add(TImage::StaticClass(), [](TComponent* owner) { return new TImage(owner); });
        add(TTrackBar::StaticClass(), [](TComponent* owner) { return new TTrackBar(owner); });
        add(TEdit::StaticClass(), [](TComponent* owner) { return new TEdit(owner); });
        return standard;
    }();
    return classes;
}

}  // namespace

void RegisterClass(const ClassInfo& info, ComponentFactory create) {
    registry()[std::string(info.name)] = {&info, std::move(create)};
}

const RegisteredClass* FindClass(std::string_view name) {
    const auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

}  // namespace platform
