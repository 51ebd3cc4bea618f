#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Compiles the readable layout text into the binary layout stream that the form reader reads.
//
// The text is a tree of objects:
//
//   object Form1: TForm1
//     Caption = ' A title with an apostrophe: it''s doubled'
//     ClientWidth = 528
//     OldCreateOrder = False
//     Font.Charset = DEFAULT_CHARSET
//     Font.Style = []
//     object Image25: TImage
//       Picture.Data = picture TJPEGImage 'scan.jpg'
//     end
//   end
//
// Values: integers, 'strings' ('' for a quote), True and False, identifiers, [sets, of, names]
// and `picture TYPE 'file'`, which embeds the file from the pictures folder as a picture record
// (type-name length, type name, 4-byte little-endian length, the file's bytes). Lines whose
// first non-blank character is '#' are comments.
class LayoutSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `lines`, when given, receives the line of every object and property in stream order: an object,
// then its properties, then its children.
std::vector<std::uint8_t> CompileLayoutText(const std::string& text,
                                            const std::filesystem::path& picturesDir,
                                            std::vector<int>* lines = nullptr);
