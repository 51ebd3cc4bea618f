#include "platform/codecs/SystemPages.h"

namespace platform::codecs {

// Here the system has neither: the decoder is part of the program's own image, or has no pages of
// its own to hand back.
bool ReleaseLibraryPages(std::uintptr_t, std::uintptr_t) noexcept {
    return false;
}

void MakePagesNow(void*, std::size_t) noexcept {}

}  // namespace platform::codecs
