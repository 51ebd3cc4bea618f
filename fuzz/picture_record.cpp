// A picture record through the readers, without Qt: the record is split, then its type name sends
// the file image to the bitmap reader or to the JPEG header read and full decode. Only the
// library's own errors may come out.
#include <cstddef>
#include <cstdint>

#include "platform/codecs/PictureRecord.h"
#include "platform/core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto image = platform::codecs::DecodePictureRecord(platform::Bytes(data, size));
        if (image) {
            // Touches the last pixel, so that a buffer shorter than its size shows.
            volatile std::uint32_t last = image->Pixel(image->width - 1, image->height - 1);
            (void)last;
        }
    } catch (const Exception&) {
    }
    return 0;
}
