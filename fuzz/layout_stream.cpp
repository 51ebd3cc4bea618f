// The layout-stream parser over arbitrary bytes, and every picture record it finds read and drawn
// the way the picture controls take it. Only the library's own exceptions may come out.
#include <cstddef>
#include <cstdint>

#include "DrawPicture.h"
#include "platform/stream/LayoutStream.h"

namespace {
void DrawRecords(const platform::LayoutObject& object) {
    for (const auto& property : object.properties) {
        if (property.value.kind == platform::ValueKind::Binary)
            ReadAndDrawPicture(property.value.binary);
    }
    for (const auto& child : object.children)
        DrawRecords(child);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        DrawRecords(platform::ParseLayoutStream({data, size}));
    } catch (const EReadError&) {
    }
    return 0;
}
