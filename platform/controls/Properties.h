#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/stream/LayoutStream.h"

class TObject;
class TComponent;

// A handler of a notification event: the form's method, called with the control that raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

namespace platform {

struct IntegerRange {
    int min;
    int max;
    bool contains(int v) const { return v >= min && v <= max; }
};

// The ranges the stored integers take. Places, sizes and positions are window coordinates of
// 16 bits, which also keeps all arithmetic on them (edges, scaling) far from overflow.
inline constexpr IntegerRange kCoordinateRange{-32768, 32767};
inline constexpr IntegerRange kSizeRange{0, 32767};
inline constexpr IntegerRange kAnyInteger{INT32_MIN, INT32_MAX};

// What applying a stored value may need besides the value: event bindings name a method of the
// form being read.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The form's method of that name as a handler; raises EReadError naming it when missing.
    virtual TNotifyEvent MethodNamed(std::string_view name) = 0;
};

// The kinds of value a stored property takes.
enum class PropertyKind { Integer, Boolean, String, Binary, Identifier, Method };

// The kind of value, as error messages name it ("an Integer", "a method name" ...).
std::string_view ExpectedValue(PropertyKind kind);

// One stored property of a class: its name, the kind of value it takes, and how to apply it.
// Setting a stored value goes through the same setter that program code uses.
struct PropertyInfo {
    std::string_view name;
    PropertyKind kind;
    std::function<bool(TComponent&, const LayoutValue&, LoadContext&)> apply;  // false: bad kind
    // For an integer property, the stored values it accepts; the reader refuses any other
    // before it reaches the setter.
    std::optional<IntegerRange> range = std::nullopt;
};

// A class as the form reader sees it: its name, its base and its own stored properties.
struct ClassInfo {
    std::string_view name;
    const ClassInfo* parent = nullptr;
    std::vector<PropertyInfo> properties;

    // The property of that name, from this class or a base; null when there is none.
    const PropertyInfo* FindProperty(std::string_view property) const;
    bool InheritsFrom(const ClassInfo& other) const;
};

template <class C>
PropertyInfo IntegerProperty(std::string_view name, void (C::*setter)(int), IntegerRange range) {
    return {name, PropertyKind::Integer,
            [setter](TComponent& c, const LayoutValue& v, LoadContext&) {
                if (v.kind != ValueKind::Integer)
                    return false;
                (static_cast<C&>(c).*setter)(v.integer);
                return true;
            },
            range};
}

template <class C>
PropertyInfo BooleanProperty(std::string_view name, void (C::*setter)(bool)) {
    return {name, PropertyKind::Boolean,
            [setter](TComponent& c, const LayoutValue& v, LoadContext&) {
                if (!v.isBoolean())
                    return false;
                (static_cast<C&>(c).*setter)(v.kind == ValueKind::True);
                return true;
            }};
}

template <class C>
PropertyInfo StringProperty(std::string_view name, void (C::*setter)(const std::string&)) {
    return {name, PropertyKind::String,
            [setter](TComponent& c, const LayoutValue& v, LoadContext&) {
                if (v.kind != ValueKind::String)
                    return false;
                (static_cast<C&>(c).*setter)(std::string(v.text));
                return true;
            }};
}

template <class C>
PropertyInfo BinaryProperty(std::string_view name, void (C::*setter)(Bytes)) {
    return {name, PropertyKind::Binary,
            [setter](TComponent& c, const LayoutValue& v, LoadContext&) {
                if (v.kind != ValueKind::Binary)
                    return false;
                (static_cast<C&>(c).*setter)(v.binary);
                return true;
            }};
}

// An enumeration stored by the names of its values.
template <class C, class E>
PropertyInfo EnumProperty(std::string_view name, void (C::*setter)(E),
                          std::initializer_list<std::pair<std::string_view, E>> values) {
    std::vector<std::pair<std::string_view, E>> table(values);
    return {name, PropertyKind::Identifier,
            [setter, table](TComponent& c, const LayoutValue& v, LoadContext&) {
                if (v.kind != ValueKind::Identifier)
                    return false;
                for (const auto& [n, e] : table) {
                    if (n == v.text) {
                        (static_cast<C&>(c).*setter)(e);
                        return true;
                    }
                }
                return false;
            }};
}

// An event bound by name to a method of the form being read.
template <class C>
PropertyInfo EventProperty(std::string_view name, void (C::*setter)(TNotifyEvent)) {
    return {name, PropertyKind::Method,
            [setter](TComponent& c, const LayoutValue& v, LoadContext& context) {
                if (v.kind != ValueKind::Identifier)
                    return false;
                (static_cast<C&>(c).*setter)(context.MethodNamed(v.text));
                return true;
            }};
}

}  // namespace platform
