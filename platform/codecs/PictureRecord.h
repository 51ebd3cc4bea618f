#pragma once

#include <string_view>

#include "platform/core/ByteReader.h"

namespace platform::codecs {

// The type names that the built-in picture classes answer to in a picture record.
inline constexpr std::string_view kBitmapTypeName = "TBitmap";
inline constexpr std::string_view kJpegTypeName = "TJPEGImage";

// What is wrong with a picture record's framing once its type name has been read.
enum class RecordDamage {
    None,
    // The length field, or the file image it announces, is cut short.
    Truncated,
    // More bytes follow the file image than its length field announces.
    LengthMismatch,
};

// A picture record split into its parts; the views point into the record's bytes.
struct PictureRecord {
    std::string_view typeName;
    Bytes file;  // the file image; empty unless damage is None
    RecordDamage damage = RecordDamage::None;
};

// Splits a picture record: type-name length (1 byte), type name, data length (4 bytes,
// little-endian), file image. A record too short to hold its type name raises EReadError; damage
// after the type name is reported in the result, so that the named class can raise its own error.
PictureRecord ParsePictureRecord(Bytes record);

// The JPEG reader's error for a damaged record framing.
[[noreturn]] void RaiseDamagedJpegRecord(RecordDamage damage);

}  // namespace platform::codecs
