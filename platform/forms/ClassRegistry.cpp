/*
 * Maps class names to their description and factory; the table fills itself with the library's
 * controls on first use, before that registration or lookup proceeds.
 */
#include "platform/forms/ClassRegistry.h"

#include <map>
#include <string>

#include "platform/controls/Edit.h"
#include "platform/controls/Image.h"
#include "platform/controls/TrackBar.h"

namespace platform {
namespace {

using Registry = std::map<std::string, RegisteredClass, std::less<>>;

template <class C>
void Add(Registry& registry) {
    registry[std::string(C::StaticClass().name)] = {&C::StaticClass(),
                                                    [](TComponent* owner) { return new C(owner); }};
}

Registry& registry() {
    static Registry classes = [] {
        Registry standard;
        Add<TImage>(standard);
        Add<TTrackBar>(standard);
        Add<TEdit>(standard);
        return standard;
    }();
    return classes;
}

}  // namespace

// Registering a name again replaces its entry. Only the address of info is kept, so it must
// outlive the entry.
void RegisterClass(const ClassInfo& info, ComponentFactory create) {
    registry()[std::string(info.name)] = {&info, std::move(create)};
}

// Matching is case-sensitive. The pointer survives later registrations, since map nodes do not
// move.
const RegisteredClass* FindClass(std::string_view name) {
    const auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

}  // namespace platform
