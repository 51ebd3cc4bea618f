// The layout-stream parser over arbitrary bytes, and every picture record it finds decoded the way
// the picture classes take it. Only the readers' own exceptions may come out.
#include <cstddef>
#include <cstdint>

#include "platform/codecs/PictureRecord.h"
#include "platform/core/Exceptions.h"
#include "platform/forms/stream/LayoutStream.h"

namespace {
void DecodeRecords(const platform::LayoutObject& object) {
    for (const auto& property : object.properties) {
        if (property.value.kind != platform::ValueKind::Binary)
            continue;
        try {
            platform::codecs::DecodePictureRecord(property.value.binary);
        } catch (const Exception&) {
        }
    }
    for (const auto& child : object.children)
        DecodeRecords(child);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        DecodeRecords(platform::ParseLayoutStream({data, size}));
    } catch (const EReadError&) {
    }
    return 0;
}
