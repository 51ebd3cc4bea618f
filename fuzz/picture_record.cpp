// A picture record through the program's own picture classes: read, then drawn.
#include <cstddef>
#include <cstdint>

#include "DrawPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAndDrawPicture(platform::Bytes(data, size));
    return 0;
}
