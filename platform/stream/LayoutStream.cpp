/*
 * Reads the binary layout stream into a tree by recursive descent, with a method for each main
 * rule of the grammar. They all read from one ByteReader, so the order of the calls is the order
 * of the format. Every fault goes through fail, which throws, so a caller gets the whole tree or
 * none of it. The tree's names, texts and binary values point into the input, whose bytes must
 * outlive it.
 */
#include "platform/stream/LayoutStream.h"

#include <string>

#include "platform/core/Exceptions.h"

namespace platform {

std::string_view ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Integer:
            return "Integer";
        case ValueKind::String:
            return "String";
        // The stream codes a boolean's value in its kind, so both kinds share one name.
        case ValueKind::False:
        case ValueKind::True:
            return "Boolean";
        case ValueKind::Identifier:
            return "Identifier";
        case ValueKind::Binary:
            return "Binary";
        case ValueKind::Set:
            return "Set";
    }
    return "Unknown";
}

namespace {

class Parser {
public:
    explicit Parser(Bytes bytes) : in_(bytes) {}

    LayoutObject parse() {
        if (in_.text(kLayoutSignature.size()) != kLayoutSignature) {
            fail("not a layout stream");
        }
        LayoutObject root;
        // A zero byte here would end a list of objects, but the stream must hold exactly one root.
        if (!object(root, 1))
            fail("no object");
        if (!in_.atEnd())
            fail("bytes after the end of the layout");
        return root;
    }

private:
    // The offset is where the reader stands when the fault is noticed: a bad character in a name
    // is found only after the whole name has been read.
    [[noreturn]] void fail(const std::string& what) {
        throw EReadError("Layout stream is damaged at byte " + std::to_string(in_.position()) +
                         ": " + what);
    }

    // An identifier, or an empty view for the zero byte that ends a list.
    std::string_view identOrEnd() {
        const std::uint8_t length = in_.u8();
        // Checked before the length is used, so a stream that is cut off is not taken for the end
        // of a list.
        if (!in_.ok())
            fail("unexpected end of the stream");
        if (length == 0)
            return {};
        const std::string_view name = in_.text(length);
        if (!in_.ok())
            fail("unexpected end of the stream");
        for (const char c : name) {
            const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                               (c >= '0' && c <= '9') || c == '_' || c == '.';
            if (!valid)
                fail("invalid character in a name");
        }
        return name;
    }

    // For places where a name must stand: the zero byte that may end a list is a fault here.
    std::string_view ident() {
        const std::string_view name = identOrEnd();
        if (name.empty())
            fail("empty name");
        return name;
    }

    std::uint32_t length() {
        const std::uint32_t n = in_.u32le();
        if (!in_.ok())
            fail("unexpected end of the stream");
        // A length equal to what remains passes: with 5 bytes left, 5 is accepted and 6 fails. The
        // callers therefore read that many bytes without checking ok() again.
        if (n > in_.remaining())
            fail("length beyond the end of the stream");
        return n;
    }

    LayoutValue value() {
        LayoutValue v;
        const std::uint8_t kind = in_.u8();
        if (!in_.ok())
            fail("unexpected end of the stream");
        switch (kind) {
            case static_cast<std::uint8_t>(ValueKind::Integer):
                v.kind = ValueKind::Integer;
                v.integer = in_.i32le();
                if (!in_.ok())
                    fail("unexpected end of the stream");
                break;
            case static_cast<std::uint8_t>(ValueKind::String):
                v.kind = ValueKind::String;
                v.text = in_.text(length());
                break;
            case static_cast<std::uint8_t>(ValueKind::False):
                v.kind = ValueKind::False;
                break;
            case static_cast<std::uint8_t>(ValueKind::True):
                v.kind = ValueKind::True;
                break;
            case static_cast<std::uint8_t>(ValueKind::Identifier):
                v.kind = ValueKind::Identifier;
                v.text = ident();
                break;
            case static_cast<std::uint8_t>(ValueKind::Binary):
                v.kind = ValueKind::Binary;
                v.binary = in_.take(length());
                break;
            case static_cast<std::uint8_t>(ValueKind::Set): {
                v.kind = ValueKind::Set;
                const std::uint8_t count = in_.u8();
                if (!in_.ok())
                    fail("unexpected end of the stream");
                // A count of 0 gives an empty set. The count needs no check against what remains,
                // since ident fails at the first name that is missing.
                for (int i = 0; i < count; ++i)
                    v.set.push_back(ident());
                break;
            }
            default:
                fail("unknown value type " + std::to_string(kind));
        }
        return v;
    }

    // Reads one object into `out`; false at the zero byte that ends a list of objects.
    bool object(LayoutObject& out, int depth) {
        if (depth > kMaxLayoutDepth)
            fail("objects nested too deeply");
        out.className = identOrEnd();
        if (out.className.empty())
            return false;
        out.name = ident();
        // Properties and children each end with their own zero byte, so an object with neither
        // still closes with two. Properties keep the stream's order, and repeated names are all
        // kept.
        for (;;) {
            const std::string_view name = identOrEnd();
            if (name.empty())
                break;
            out.properties.push_back({name, value()});
        }
        for (;;) {
            LayoutObject child;
            // The zero byte makes the call return false, and the still empty child is dropped.
            if (!object(child, depth + 1))
                break;
            out.children.push_back(std::move(child));
        }
        return true;
    }

    // Shared by all levels of the recursion: each call goes on where the one before it stopped.
    ByteReader in_;
};

}  // namespace

LayoutObject ParseLayoutStream(Bytes stream) {
    return Parser(stream).parse();
}

}  // namespace platform
