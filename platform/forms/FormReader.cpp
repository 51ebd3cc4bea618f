/*
 * Builds a form's controls from the stored layout found under the form class's name.
 * ReadFormLayout fetches and parses the bytes, then a short-lived reader applies the root's
 * properties, creates each child and looks for missing published controls. Faults found by
 * CheckChild and CheckProperty become exceptions here, and the first one stops the load. Loaded is
 * called only after the whole layout has been read.
 */
#include "platform/forms/FormReader.h"

#include <string>

#include "platform/core/Resources.h"
#include "platform/forms/ClassRegistry.h"
#include "platform/forms/LayoutCheck.h"
#include "platform/stream/LayoutStream.h"

namespace platform {
namespace {

// Serves as the load context handed to each property's apply, through which MethodNamed binds a
// stored handler name to this form. It keeps references only, so the form, class info and table
// must outlive it.
class Reader : public LoadContext {
public:
    Reader(TForm& form, const ClassInfo& formClass, const PublishedTable& published)
        : form_(form), formClass_(formClass), published_(published) {}

    void read(const LayoutObject& root) {
        // Checked before the form is touched, so a layout of another class leaves it unchanged.
        if (root.className != formClass_.name) {
            throw EReadError("The stored layout is of class " + std::string(root.className) +
                             ", not " + std::string(formClass_.name));
        }
        form_.BeginLoading();
        form_.SetName(std::string(root.name));
        applyProperties(form_, formClass_, root);
        for (const LayoutObject& child : root.children)
            createChild(child);

        // Runs after the children, whose creation assigns the fields, and before the Loaded calls,
        // so none is made when a control is missing.
        if (const PublishedField* missing = MissingControl(
                published_, [this](const PublishedField& f) { return f.isSet(form_); })) {
            throw EReadError("The stored layout of " + std::string(formClass_.name) +
                             " has no control " + std::string(missing->name));
        }
        // The form's own Loaded follows that of its components, and scaling comes last, once the
        // properties are in place.
        for (int i = 0; i < form_.ComponentCount(); ++i)
            form_.Components(i)->Loaded();
        form_.Loaded();
        form_.ScaleForScreen();
    }

    TNotifyEvent MethodNamed(std::string_view name) override {
        for (const PublishedMethod& m : published_.methods) {
            if (m.name == name)
                return m.bind(form_);
        }
        throw EReadError("method " + std::string(name) + " not found in " +
                         std::string(formClass_.name));
    }

private:
    void createChild(const LayoutObject& object) {
        const std::string name(object.name);
        const ChildCheck check = CheckChild(object, published_);
        if (check.fault == NameFault::UnknownClass) {
            throw EClassNotFound("Class " + std::string(object.className) + " not found");
        }
        // Rejected before creation, since the new component would join the same form under a name
        // already taken.
        if (form_.FindComponent(name)) {
            throw EReadError("A component named " + name + " already exists");
        }
        if (!object.children.empty()) {
            throw EReadError(name + " of class " + std::string(object.className) +
                             " cannot hold other controls");
        }
        const RegisteredClass* registered = check.registered;
        const PublishedField* field = check.field;
        if (check.fault == NameFault::WrongFieldType) {
            throw EReadError("Field " + name + " of " + std::string(formClass_.name) + " is a " +
                             std::string(field->type->name) + ", not a " +
                             std::string(object.className));
        }

        TComponent* component = registered->create(&form_);
        component->BeginLoading();
        component->SetName(name);
        if (auto* control = dynamic_cast<TControl*>(component))
            control->SetParent(&form_);
        // A child without a published field is still created and parented. Assigning comes before
        // the properties, so the field is already set while they are applied.
        if (field)
            field->assign(form_, component);
        applyProperties(*component, *registered->info, object);
    }

    void applyProperties(TComponent& component, const ClassInfo& info, const LayoutObject& object) {
        for (const LayoutProperty& p : object.properties) {
            const std::string where = std::string(object.name) + "." + std::string(p.name);
            const PropertyCheck check = CheckProperty(info, p, published_);
            const PropertyInfo* property = check.property;
            if (check.fault == NameFault::UnknownProperty) {
                throw EReadError("Error reading " + where + ": property " + std::string(p.name) +
                                 " does not exist in " + std::string(info.name));
            }
            // With no fault and no property the value is skipped silently; the code below relies
            // on property being non-null.
            if (!property)
                continue;
            // For 12 stored where 0 to 10 is allowed, the message ends in "12 is outside the range
            // 0 to 10".
            if (check.fault == NameFault::OutOfRange) {
                throw EReadError("Error reading " + where + ": " + std::to_string(p.value.integer) +
                                 " is outside the range " + std::to_string(property->range->min) +
                                 " to " + std::to_string(property->range->max));
            }
            bool applied = false;
            try {
                applied = property->apply(component, p.value, *this);
            } catch (const Exception&) {
                // The cause travels as the inner exception, so GetBaseException still reaches it;
                // anything not derived from Exception passes through unwrapped.
                throw EReadError("Error reading " + where, std::current_exception());
            }
            if (!applied) {
                // An identifier is quoted by name, as its kind alone would not tell which one was
                // refused.
                const std::string given =
                    p.value.kind == ValueKind::Identifier
                        ? "the identifier " + std::string(p.value.text)
                        : "a value of type " + std::string(ValueKindName(p.value.kind));
                throw EReadError("Error reading " + where + ": " + given + " where " +
                                 std::string(ExpectedValue(property->kind)) + " is expected");
            }
        }
    }

    TForm& form_;
    const ClassInfo& formClass_;
    const PublishedTable& published_;
};

}  // namespace

void ReadFormLayout(TForm& form, const ClassInfo& formClass, const PublishedTable& published) {
    const std::string resource(formClass.name);
    const auto bytes = FindProgramResource(resource);
    // Also reached when an override hides the resource.
    if (!bytes)
        throw EResNotFound(FormatText("Resource %s not found", resource));
    const LayoutObject root = ParseLayoutStream(*bytes);
    Reader(form, formClass, published).read(root);
}

}  // namespace platform
