#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/controls/Component.h"
#include "platform/controls/Properties.h"

class TForm;

namespace platform {

// A form class's members that its stored layout fills: a field for each control it names, and
// the methods its events may be bound to. Both are looked up by name while the layout is read;
// a missing name is a load error, never a silent skip.
struct PublishedField {
    std::string_view name;
    const ClassInfo* type = nullptr;
    std::function<void(TForm&, TComponent*)> assign;
    std::function<bool(const TForm&)> isSet;
};

struct PublishedMethod {
    std::string_view name;
    std::function<TNotifyEvent(TForm&)> bind;
};

struct PublishedTable {
    std::vector<PublishedField> fields;
    std::vector<PublishedMethod> methods;
};

template <class F, class C>
PublishedField Field(std::string_view name, C* F::*member) {
    return {name, &C::StaticClass(),
            [member](TForm& form, TComponent* c) {
                static_cast<F&>(form).*member = static_cast<C*>(c);
            },
            [member](const TForm& form) { return static_cast<const F&>(form).*member != nullptr; }};
}

template <class F>
PublishedMethod Method(std::string_view name, void (F::*method)(TObject*)) {
    return {name, [method](TForm& form) {
                F* self = &static_cast<F&>(form);
                return TNotifyEvent([self, method](TObject* sender) { (self->*method)(sender); });
            }};
}

}  // namespace platform
