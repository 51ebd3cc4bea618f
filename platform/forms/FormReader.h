#pragma once

#include "platform/controls/Form.h"
#include "platform/forms/Published.h"

namespace platform {

// Builds a form from its stored layout, the resource named after its class, in this order: the
// form's own properties; then each control in stored order, created through the class registry,
// named, given the form as parent and stored in the form's field of that name, then its
// properties in stored order (events bound to the form's method of that name as they come);
// then every component is told the load is done; then the layout is scaled to the screen.
//
// A missing resource raises EResNotFound "Resource <class> not found"; a damaged stream or a
// name of a class, property, value or method that does not exist raises EReadError naming it.
// A failure inside a setter (a picture that cannot be read) is raised as an EReadError whose
// inner failure is the setter's, so the error box shows the setter's own message.
void ReadFormLayout(TForm& form, const ClassInfo& formClass, const PublishedTable& published);

template <class F>
void ReadFormLayout(F& form) {
    ReadFormLayout(form, F::StaticClass(), F::Published());
}

}  // namespace platform
