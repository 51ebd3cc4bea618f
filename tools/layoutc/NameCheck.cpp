/*
 * Walks the parsed layout in the order in which the compiler noted its lines, so that a running
 * index pairs each object and property with its line. CheckLayoutNames() picks the form by the
 * root's class and lets a Checker descend through the tree. Only after that walk can the form's
 * required controls be looked up among the names seen.
 */
#include "NameCheck.h"

#include <set>
#include <string>

#include "platform/forms/LayoutCheck.h"

namespace {

// Holds references only, so the line list and the published table must outlive it. One Checker
// serves one walk, as index_ and seen_ carry over from call to call.
class Checker {
public:
    Checker(const std::vector<int>& lines, const platform::PublishedTable& published)
        : lines_(lines), published_(published) {}

    // Expects info to describe node's own class. It takes the node's line, then those of its
    // properties, then descends; changing that order would attach wrong lines to the messages.
    void object(const platform::LayoutObject& node, const platform::ClassInfo& info) {
        next();
        properties(node, info);
        for (const platform::LayoutObject& child : node.children) {
            // Only looks at the child's line, because the recursive call below takes it with
            // next(). Taking it here as well would shift all later lines by one.
            const int line = peek();
            const platform::ChildCheck check = platform::CheckChild(child, published_);
            if (check.fault == platform::NameFault::UnknownClass)
                fail(line, "class " + std::string(child.className) + " is not registered");
            if (check.fault == platform::NameFault::WrongFieldType) {
                fail(line, std::string(child.name) + " is a " +
                               std::string(check.field->type->name) + " in the form class, not a " +
                               std::string(child.className));
            }
            // Names from every depth land in the one set, so a control nested in another counts as
            // present. The root's own name is not entered.
            seen_.insert(std::string(child.name));
            object(child, *check.registered->info);
        }
    }

    // Must follow object(), which fills seen_. A missing control has no line of its own, so the
    // message carries the first line in the list, the root object's.
    void allControlsThere(const std::string& formClass) {
        if (const platform::PublishedField* missing =
                platform::MissingControl(published_, [this](const platform::PublishedField& f) {
                    return seen_.count(std::string(f.name));
                }))
            fail(lines_.empty() ? 1 : lines_.front(),
                 formClass + " needs a control " + std::string(missing->name));
    }

    // Static and public because CheckLayoutNames() also needs it when no form matches and there is
    // no Checker.
    [[noreturn]] static void fail(int line, const std::string& what) {
        throw LayoutNameError("line " + std::to_string(line) + ": " + what);
    }

private:
    // Both give 0 once the list is used up, so a short or empty list costs the line number in a
    // message but not the check.
    int peek() const { return index_ < lines_.size() ? lines_[index_] : 0; }
    int next() { return index_ < lines_.size() ? lines_[index_++] : 0; }

    void properties(const platform::LayoutObject& object, const platform::ClassInfo& info) {
        for (const platform::LayoutProperty& p : object.properties) {
            const int line = next();
            const std::string where = std::string(object.name) + "." + std::string(p.name);
            const platform::PropertyCheck check = platform::CheckProperty(info, p, published_);
            // The cases need no break, since fail() does not return.
            switch (check.fault) {
                case platform::NameFault::UnknownProperty:
                    fail(line, std::string(info.name) + " has no property " + std::string(p.name));
                case platform::NameFault::OutOfRange:
                    fail(line, where + " = " + std::to_string(p.value.integer) +
                                   " is outside the range " +
                                   std::to_string(check.property->range->min) + " to " +
                                   std::to_string(check.property->range->max));
                case platform::NameFault::UnknownMethod:
                    fail(line, where + " names " + std::string(p.value.text) +
                                   ", which is no method of the form class");
                default:
                    break;
            }
        }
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
        // The form's published table is used for the whole tree, while the class information
        // changes with each child.
        Checker checker(lines, form.published());
        checker.object(root, form.info());
        checker.allControlsThere(std::string(root.className));
        return;
    }
    Checker::fail(lines.empty() ? 1 : lines.front(),
                  "form class " + std::string(root.className) + " is not known");
}
