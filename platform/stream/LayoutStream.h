#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/ByteReader.h"

// The binary layout stream: the form reader's input, made at build time from a readable layout
// by tools/layoutc. The grammar (all integers little-endian):
//
//   stream     = "CDL1" object                       nothing may follow
//   object     = ident:class ident:name properties children
//   properties = { ident:name value } 0x00
//   children   = { object } 0x00
//   ident      = u8 length (1..255), then that many bytes of [A-Za-z0-9_.]
//   value      = 0x01 i32                          integer
//              | 0x02 u32 length, UTF-8 bytes       string
//              | 0x03 | 0x04                        false | true
//              | 0x05 ident                         identifier (enumeration value, method name)
//              | 0x06 u32 length, bytes             binary (a picture record)
//              | 0x07 u8 count, count × ident       set of identifiers
//
// The parse is a pure function over untrusted bytes: every length is checked against what
// remains, nesting is limited, and nothing is copied: the tree refers into the input.
namespace platform {

enum class ValueKind : std::uint8_t {
    Integer = 1,
    String = 2,
    False = 3,
    True = 4,
    Identifier = 5,
    Binary = 6,
    Set = 7,
};

// The name of a value kind as error messages show it ("Integer", "String", ...).
std::string_view ValueKindName(ValueKind kind);

struct LayoutValue {
    ValueKind kind = ValueKind::Integer;
    std::int32_t integer = 0;
    std::string_view text;  // String and Identifier
    Bytes binary;
    std::vector<std::string_view> set;

    bool isBoolean() const { return kind == ValueKind::False || kind == ValueKind::True; }
};

struct LayoutProperty {
    std::string_view name;
    LayoutValue value;
};

struct LayoutObject {
    std::string_view className;
    std::string_view name;
    std::vector<LayoutProperty> properties;
    std::vector<LayoutObject> children;
};

inline constexpr std::string_view kLayoutSignature = "CDL1";
inline constexpr int kMaxLayoutDepth = 8;

// Parses a whole stream. A damaged stream raises EReadError naming the byte offset and the fault.
LayoutObject ParseLayoutStream(Bytes stream);

}  // namespace platform
