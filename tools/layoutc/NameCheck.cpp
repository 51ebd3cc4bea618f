#include "NameCheck.h"

#include <set>
#include <string>

#include "platform/forms/ClassRegistry.h"
#include "platform/forms/IgnoredProperties.h"

namespace {

class Checker {
public:
    Checker(const std::vector<int>& lines, const platform::PublishedTable& published)
        : lines_(lines), published_(published) {}

    void object(const platform::LayoutObject& node, const platform::ClassInfo& info) {
        next();
        properties(node, info);
        for (const platform::LayoutObject& child : node.children) {
            const int line = peek();
            const platform::RegisteredClass* registered = platform::FindClass(child.className);
            if (!registered)
                fail(line, "class " + std::string(child.className) + " is not registered");
            for (const platform::PublishedField& f : published_.fields) {
                if (f.name == child.name && !registered->info->InheritsFrom(*f.type)) {
                    fail(line, std::string(child.name) + " is a " + std::string(f.type->name) +
                                   " in the form class, not a " + std::string(child.className));
                }
            }
            seen_.insert(std::string(child.name));
            object(child, *registered->info);
        }
    }

    void allControlsThere(const std::string& formClass) {
        for (const platform::PublishedField& f : published_.fields) {
            if (!seen_.count(std::string(f.name)))
                fail(lines_.empty() ? 1 : lines_.front(),
                     formClass + " needs a control " + std::string(f.name));
        }
    }

    [[noreturn]] static void fail(int line, const std::string& what) {
        throw LayoutNameError("line " + std::to_string(line) + ": " + what);
    }

private:
    int peek() const { return index_ < lines_.size() ? lines_[index_] : 0; }
    int next() { return index_ < lines_.size() ? lines_[index_++] : 0; }

    void properties(const platform::LayoutObject& object, const platform::ClassInfo& info) {
        for (const platform::LayoutProperty& p : object.properties) {
            const int line = next();
            const std::string where = std::string(object.name) + "." + std::string(p.name);
            const platform::PropertyInfo* property = info.FindProperty(p.name);
            if (!property) {
                if (platform::IsIgnoredProperty(info, p.name, p.value))
                    continue;
                fail(line, std::string(info.name) + " has no property " + std::string(p.name));
            }
            if (property->range && p.value.kind == platform::ValueKind::Integer &&
                !property->range->contains(p.value.integer)) {
                fail(line, where + " = " + std::to_string(p.value.integer) +
                               " is outside the range " + std::to_string(property->range->min) +
                               " to " + std::to_string(property->range->max));
            }
            if (property->expected == "a method name" &&
                p.value.kind == platform::ValueKind::Identifier && !HasMethod(p.value.text)) {
                fail(line, where + " names " + std::string(p.value.text) +
                               ", which is no method of the form class");
            }
        }
    }

    bool HasMethod(std::string_view name) const {
        for (const platform::PublishedMethod& m : published_.methods) {
            if (m.name == name)
                return true;
        }
        return false;
    }

    const std::vector<int>& lines_;
    const platform::PublishedTable& published_;
    std::size_t index_ = 0;
    std::set<std::string> seen_;
};

}  // namespace

void CheckLayoutNames(const platform::LayoutObject& root, const std::vector<int>& lines,
                      const std::vector<KnownForm>& forms) {
    for (const KnownForm& form : forms) {
        if (form.info().name != root.className)
            continue;
        Checker checker(lines, form.published());
        checker.object(root, form.info());
        checker.allControlsThere(std::string(root.className));
        return;
    }
    Checker::fail(lines.empty() ? 1 : lines.front(),
                  "form class " + std::string(root.className) + " is not known");
}
