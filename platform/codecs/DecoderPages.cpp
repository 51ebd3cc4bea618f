#include "platform/codecs/DecoderPages.h"

#include "platform/codecs/SystemPages.h"

#include <atomic>
#include <cstdint>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

namespace platform::codecs {

bool ReleaseJpegDecoderPages() noexcept {
    return ReleaseLibraryPages(reinterpret_cast<std::uintptr_t>(&jpeg_read_scanlines),
                               reinterpret_cast<std::uintptr_t>(&ReleaseJpegDecoderPages));
}

void ReleaseJpegDecoderPagesOnce() noexcept {
    // The decoder's code, most of it mapped in around the pages it ran, would stay resident for
    // the rest of the program's life; handed back after the scan, the peak is lower for a few
    // system calls (docs/measurements.md).
    static std::atomic<bool> done{false};
    if (!done.exchange(true))
        ReleaseJpegDecoderPages();
}

}  // namespace platform::codecs
