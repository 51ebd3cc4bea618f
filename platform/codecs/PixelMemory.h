#pragma once

#include <cstddef>

namespace platform::codecs {

// Memory for decoded pixels. The program decodes about 11 MB of pictures at start-up and keeps
// them to the end; taken page by page from the system, that memory costs thousands of page faults,
// which is most of the start-up time. So pixel buffers come from large blocks backed by huge pages
// where the system offers them, a handful of faults in all. A block is returned to the system
// once every buffer in it has been freed.
//
// Both functions are plain C-callable: they never throw. Allocation returns null when no memory
// can be had.
void* AllocatePixelMemory(std::size_t bytes) noexcept;
void FreePixelMemory(void* memory) noexcept;

}  // namespace platform::codecs
