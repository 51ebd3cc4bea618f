#pragma once

#include <functional>
#include <string_view>

#include "platform/forms/ClassRegistry.h"
#include "platform/forms/Published.h"
#include "platform/stream/LayoutStream.h"

namespace platform {

// The checks of a stored layout's names against the class tables, one for each step of reading
// it, so that the form reader (which builds the form from the layout at start-up) and the layout
// compiler (which checks the layout at build time, with its lines) find the same faults in the
// same order. Each caller words a fault its own way.

enum class NameFault {
    None,
    UnknownClass,     // the class is not registered
    WrongFieldType,   // the form class's field of that name holds another class
    UnknownProperty,  // the class has no such property, nor is it one of the ignored ones
    OutOfRange,       // an integer outside the property's range
    UnknownMethod,    // an event names no method of the form class
};

struct ChildCheck {
    NameFault fault = NameFault::None;
    const RegisteredClass* registered = nullptr;  // set unless the class is unknown
    const PublishedField* field = nullptr;        // the form class's field of that name, if any
};
// A control of the layout: its class and the form class's field of its name.
ChildCheck CheckChild(const LayoutObject& child, const PublishedTable& published);

struct PropertyCheck {
    NameFault fault = NameFault::None;
    // The property to apply; null without a fault when the property is one of the ignored ones.
    const PropertyInfo* property = nullptr;
};
// One stored property of an object of class `info`, by the property's own kind.
PropertyCheck CheckProperty(const ClassInfo& info, const LayoutProperty& property,
                            const PublishedTable& published);

// The first field of the form class that `present` says the layout did not fill, or null.
const PublishedField* MissingControl(const PublishedTable& published,
                                     const std::function<bool(const PublishedField&)>& present);

}  // namespace platform
