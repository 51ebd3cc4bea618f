#include "platform/forms/IgnoredProperties.h"

#include "platform/controls/Form.h"

namespace platform {
namespace {

struct Ignored {
    const ClassInfo& (*owner)();
    std::string_view name;
    bool (*accepts)(const LayoutValue&);
};

bool AnyBoolean(const LayoutValue& v) {
    return v.isBoolean();
}
bool EmptySet(const LayoutValue& v) {
    return v.kind == ValueKind::Set && v.set.empty();
}

const Ignored kIgnored[] = {
    // Only matters to a form with a creation handler, which no form here has.
    {&TForm::StaticClass, "OldCreateOrder", &AnyBoolean},
    // The window font is plain: a style other than none is refused.
    {&TForm::StaticClass, "Font.Style", &EmptySet},
};

}  // namespace

bool IsIgnoredProperty(const ClassInfo& info, std::string_view name, const LayoutValue& value) {
    for (const Ignored& ignored : kIgnored) {
        if (ignored.name == name && info.InheritsFrom(ignored.owner()))
            return ignored.accepts(value);
    }
    return false;
}

}  // namespace platform
