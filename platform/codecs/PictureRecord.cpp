#include "platform/codecs/PictureRecord.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "platform/codecs/JpegReader.h"
#include "platform/core/Exceptions.h"

namespace platform::codecs {

PictureRecord ParsePictureRecord(Bytes record) {
    ByteReader in(record);
    const std::uint8_t nameLength = in.u8();
    const std::string_view typeName = in.text(nameLength);
    if (!in.ok())
        throw EReadError("Picture record is damaged");

    PictureRecord parts;
    parts.typeName = typeName;
    const std::uint32_t dataLength = in.u32le();
    if (!in.ok() || dataLength > in.remaining()) {
        parts.damage = RecordDamage::Truncated;
    } else if (dataLength < in.remaining()) {
        parts.damage = RecordDamage::LengthMismatch;
    } else {
        parts.file = in.take(dataLength);
    }
    return parts;
}

void RaiseDamagedJpegRecord(RecordDamage damage) {
    // libjpeg's own numbers for the nearest failures: input ending early, and a length that does
    // not describe the data.
    RaiseJpegError(damage == RecordDamage::Truncated ? JERR_INPUT_EOF : JERR_BAD_LENGTH);
}

}  // namespace platform::codecs
