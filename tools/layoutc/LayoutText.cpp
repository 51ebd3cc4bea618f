/*
 * Compiles layout text in one pass by recursive descent: the parsing methods read at pos_ and
 * append the encoded bytes to out_ as they go. run() writes the signature and hands over to
 * object(), which calls itself for each child and value() for each property. Whitespace and
 * comments are skipped just before a token is read, so the parsing methods need not tidy up after
 * themselves. fail() throws with the line of pos_, so no partial stream is returned, though the
 * caller's line list may already hold entries.
 */
#include "LayoutText.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/stream/LayoutStream.h"

namespace {

// The value tags, as the form reader's parser reads them.
constexpr auto tag(platform::ValueKind kind) {
    return static_cast<std::uint8_t>(kind);
}
constexpr std::uint8_t kInteger = tag(platform::ValueKind::Integer);
constexpr std::uint8_t kString = tag(platform::ValueKind::String);
constexpr std::uint8_t kFalse = tag(platform::ValueKind::False);
constexpr std::uint8_t kTrue = tag(platform::ValueKind::True);
constexpr std::uint8_t kIdentifier = tag(platform::ValueKind::Identifier);
constexpr std::uint8_t kBinary = tag(platform::ValueKind::Binary);
constexpr std::uint8_t kSet = tag(platform::ValueKind::Set);

// Serves a single run(), since pos_ is not rewound afterwards. The text is held by reference and
// must outlive the object. lines may be null; otherwise entries are appended to whatever it
// already holds.
class Compiler {
public:
    Compiler(const std::string& text, std::filesystem::path picturesDir, std::vector<int>* lines)
        : text_(text), picturesDir_(std::move(picturesDir)), lines_(lines) {}

    std::vector<std::uint8_t> run() {
        out_.assign(platform::kLayoutSignature.begin(), platform::kLayoutSignature.end());
        skipSpace();
        if (word() != "object")
            fail("the layout must start with 'object'");
        object();
        skipSpace();
        // Trailing blanks and comments have been skipped by now, so anything left, such as a
        // second top-level object, is an error.
        if (pos_ != text_.size())
            fail("text after the last 'end'");
        return out_;
    }

private:
    // Counts the newlines before pos_ afresh at each call, starting from 1, so the methods that
    // move pos_ need not keep a line count in step.
    int line() const {
        int line = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i)
            line += text_[i] == '\n';
        return line;
    }

    // Notes where the object or property that starts here stands.
    void mark() {
        if (lines_)
            lines_->push_back(line());
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw LayoutSyntaxError("line " + std::to_string(line()) + ": " + what);
    }

    void skipSpace() {
        for (;;) {
            // The cast matters: std::isspace is undefined for a negative char, which a non-ASCII
            // byte can be.
            while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
                continue;
            }
            return;
        }
    }

    // The dot belongs to a name, so Font.Charset is read as one word and stored as one property
    // name.
    static bool nameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    }

    // Returns an empty string, with pos_ on the offending character or at the end, when no name
    // starts here. Each caller turns that into its own error message.
    std::string word() {
        skipSpace();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && nameChar(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    void expect(char c) {
        skipSpace();
        if (pos_ >= text_.size() || text_[pos_] != c)
            fail(std::string("expected '") + c + "'");
        ++pos_;
    }

    // Writes a length byte and then the characters. An empty name must be refused, because a zero
    // in the place of a name's length is what ends a list of properties or children.
    void putIdent(const std::string& name) {
        if (name.empty() || name.size() > 255)
            fail("a name must have 1 to 255 characters");
        out_.push_back(static_cast<std::uint8_t>(name.size()));
        out_.insert(out_.end(), name.begin(), name.end());
    }

    // Writes the low byte first: 528 is 0x210 and becomes 10 02 00 00 in hexadecimal.
    void putU32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    void putBlock(std::uint8_t tag, const std::string& bytes) {
        if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
            fail("value too long");
        out_.push_back(tag);
        putU32(static_cast<std::uint32_t>(bytes.size()));
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }

    // Reads raw characters, so a '#' or a run of blanks inside the quotes is kept. A quote ends
    // the string unless another follows directly: 'it''s' gives it's, and '' gives an empty
    // string.
    std::string quoted() {
        expect('\'');
        std::string s;
        for (;;) {
            if (pos_ >= text_.size())
                fail("unterminated string");
            const char c = text_[pos_++];
            if (c == '\'') {
                if (pos_ < text_.size() && text_[pos_] == '\'') {
                    s += '\'';
                    ++pos_;
                    continue;
                }
                return s;
            }
            if (c == '\n')
                fail("a string must end on its line");
            s += c;
        }
    }

    // The caller has already consumed the word 'object'. mark() comes before the properties and
    // children are read, which gives the line list the same order as the stream.
    void object() {
        skipSpace();
        mark();
        const std::string name = word();
        expect(':');
        const std::string className = word();
        if (name.empty() || className.empty())
            fail("expected 'object Name: Class'");
        // The stream holds the class before the name, the reverse of the text, so both are read
        // before either is written.
        putIdent(className);
        putIdent(name);
        // Properties come first, then the children, then 'end'.
        bool inChildren = false;
        for (;;) {
            const std::string w = word();
            if (w.empty())
                fail("expected a property, 'object' or 'end'");
            if (w == "end")
                break;
            if (w == "object") {
                // The first child closes the property list, and later ones must not write that
                // zero again. An object without children gets it after the loop instead, so an
                // empty object ends in two zeros.
                if (!inChildren)
                    out_.push_back(0);  // end of the properties
                inChildren = true;
                object();
                continue;
            }
            if (inChildren)
                fail("property " + w + " after a child object");
            if (lines_) {
                // word() stops directly behind the name, so stepping back by its length puts pos_
                // on its first character for mark(); pos_ must then return for the '=' to be
                // found.
                pos_ -= w.size();
                mark();
                pos_ += w.size();
            }
            putIdent(w);
            expect('=');
            value();
        }
        if (!inChildren)
            out_.push_back(0);
        out_.push_back(0);  // end of the children
    }

    // Chooses the kind of value by its first character; what is neither a string, a set nor a
    // number is read as a word. True, False and picture are matched with their exact case, so true
    // would be stored as an identifier.
    void value() {
        skipSpace();
        if (pos_ >= text_.size())
            fail("expected a value");
        const char c = text_[pos_];
        if (c == '\'') {
            putBlock(kString, quoted());
        } else if (c == '[') {
            ++pos_;
            // The names are gathered first because their count is written ahead of them, in a
            // single byte. [] yields a count of 0. If the text ends inside the set, the loop stops
            // and expect() reports the missing bracket.
            std::vector<std::string> names;
            skipSpace();
            while (pos_ < text_.size() && text_[pos_] != ']') {
                names.push_back(word());
                if (names.back().empty())
                    fail("expected a name in the set");
                skipSpace();
                if (pos_ < text_.size() && text_[pos_] == ',')
                    ++pos_;
                skipSpace();
            }
            expect(']');
            if (names.size() > 255)
                fail("too many names in a set");
            out_.push_back(kSet);
            out_.push_back(static_cast<std::uint8_t>(names.size()));
            for (const auto& n : names)
                putIdent(n);
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t start = pos_++;
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            const long long v = std::stoll(text_.substr(start, pos_ - start));
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                fail("integer out of range");
            out_.push_back(kInteger);
            // Negative numbers are stored in two's complement: -1 becomes four bytes of FF.
            putU32(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
        } else {
            const std::string w = word();
            if (w == "True") {
                out_.push_back(kTrue);
            } else if (w == "False") {
                out_.push_back(kFalse);
            } else if (w == "picture") {
                picture();
            } else if (!w.empty()) {
                out_.push_back(kIdentifier);
                putIdent(w);
            } else {
                fail("expected a value");
            }
        }
    }

    // Builds the whole record before writing it, since putBlock() needs its total length. With the
    // type TJPEGImage and a file of 1000 bytes the record has 1 + 10 + 4 + 1000 = 1015 bytes, and
    // 1015 is the length that follows the tag.
    void picture() {
        const std::string type = word();
        if (type.empty())
            fail("expected the picture's type name");
        const std::string file = quoted();
        if (file.find('/') != std::string::npos || file.find("..") != std::string::npos)
            fail("a picture must be a file name inside the pictures folder");
        std::ifstream in(picturesDir_ / file, std::ios::binary);
        if (!in)
            fail("cannot read picture " + (picturesDir_ / file).string());
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (type.size() > 255)
            fail("type name too long");
        std::string record;
        record += static_cast<char>(type.size());
        record += type;
        for (int i = 0; i < 4; ++i)
            record += static_cast<char>(bytes.size() >> (8 * i));
        record += bytes;
        // A file too long for the four-byte length inside the record also makes the record too
        // long for putBlock(), which refuses it.
        putBlock(kBinary, record);
    }

    const std::string& text_;
    std::filesystem::path picturesDir_;
    std::vector<int>* lines_;
    std::size_t pos_ = 0;
    std::vector<std::uint8_t> out_;
};

}  // namespace

std::vector<std::uint8_t> CompileLayoutText(const std::string& text,
                                            const std::filesystem::path& picturesDir,
                                            std::vector<int>* lines) {
    return Compiler(text, picturesDir, lines).run();
}
