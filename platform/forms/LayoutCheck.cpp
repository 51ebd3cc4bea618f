/*
 * Looks up the names of a stored layout in the class tables and hands each result back as a value,
 * so the caller decides how to report a fault. The child check comes first for a control, because
 * the class it finds supplies the ClassInfo that the property check needs. The search for a
 * missing control relies on what the caller has filled so far, so it belongs after the last
 * control.
 */
#include "platform/forms/LayoutCheck.h"

#include "platform/forms/IgnoredProperties.h"

namespace platform {

ChildCheck CheckChild(const LayoutObject& child, const PublishedTable& published) {
    ChildCheck check;
    check.registered = FindClass(child.className);
    if (!check.registered) {
        check.fault = NameFault::UnknownClass;
        return check;
    }
    for (const PublishedField& f : published.fields) {
        if (f.name == child.name)
            check.field = &f;
    }
    // The field's assign function casts without checking, so a class outside the field's type must
    // be caught here. A control with no field of its name is no fault.
    if (check.field && !check.registered->info->InheritsFrom(*check.field->type))
        check.fault = NameFault::WrongFieldType;
    return check;
}

PropertyCheck CheckProperty(const ClassInfo& info, const LayoutProperty& p,
                            const PublishedTable& published) {
    PropertyCheck check;
    check.property = info.FindProperty(p.name);
    if (!check.property) {
        if (!IsIgnoredProperty(info, p.name, p.value))
            check.fault = NameFault::UnknownProperty;
        return check;
    }
    const PropertyInfo& property = *check.property;
    if (property.range && p.value.kind == ValueKind::Integer &&
        !property.range->contains(p.value.integer)) {
        check.fault = NameFault::OutOfRange;
    } else if (property.kind == PropertyKind::Method && p.value.kind == ValueKind::Identifier) {
        bool found = false;
        for (const PublishedMethod& m : published.methods)
            found = found || m.name == p.value.text;
        if (!found)
            check.fault = NameFault::UnknownMethod;
    }
    return check;
}

const PublishedField* MissingControl(const PublishedTable& published,
                                     const std::function<bool(const PublishedField&)>& present) {
    for (const PublishedField& f : published.fields) {
        if (!present(f))
            return &f;
    }
    return nullptr;
}

}  // namespace platform
