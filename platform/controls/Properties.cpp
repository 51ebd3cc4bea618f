#include "platform/controls/Properties.h"

namespace platform {

const PropertyInfo* ClassInfo::FindProperty(std::string_view property) const {
    for (const ClassInfo* c = this; c; c = c->parent) {
        for (const PropertyInfo& p : c->properties) {
            if (p.name == property)
                return &p;
        }
    }
    return nullptr;
}

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->parent) {
        if (c == &other)
            return true;
    }
    return false;
}

}  // namespace platform
