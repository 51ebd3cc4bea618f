/*
 * Looks up stored properties and class ancestry by walking the chain of parent pointers from a
 * class to its root, and words the value kinds for error messages.
 */
#include "platform/controls/Properties.h"

namespace platform {

std::string_view ExpectedValue(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Integer:
            return "an Integer";
        case PropertyKind::Boolean:
            return "a Boolean";
        case PropertyKind::String:
            return "a String";
        case PropertyKind::Binary:
            return "Binary data";
        case PropertyKind::Identifier:
            return "an Identifier";
        case PropertyKind::Method:
            return "a method name";
    }
    return "a value";
}

// The class's own properties are searched before its base's, so a repeated name resolves to the
// most derived one.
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
        // Classes are compared by address, so each needs a single ClassInfo; a class counts as
        // inheriting from itself.
        if (c == &other)
            return true;
    }
    return false;
}

}  // namespace platform
