#pragma once

#include <functional>
#include <string_view>

#include "platform/controls/Component.h"

namespace platform {

using ComponentFactory = std::function<TComponent*(TComponent* owner)>;

struct RegisteredClass {
    const ClassInfo* info = nullptr;
    ComponentFactory create;
};

// The classes a stored layout may create, by name. The library's own controls (TImage,
// TTrackBar, TEdit) are there from the start.
void RegisterClass(const ClassInfo& info, ComponentFactory create);
const RegisteredClass* FindClass(std::string_view name);

}  // namespace platform
