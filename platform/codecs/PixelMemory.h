#pragma once

#include <cstddef>

namespace platform::codecs {

// Memory for decoded pixels. The program decodes about 11 MB of pictures at start-up and keeps
// them to the end; taken page by page from the system, that memory costs thousands of page faults,
// which was most of the start-up time (1.6 × a bare window with them, about 1.2 × without). So
// pixel buffers come one after another from a single region aligned to, and backed by, huge pages
// where the system offers them. The region is used again from its start once every buffer in it
// has been freed; what does not fit comes from the ordinary heap.
//
// Both functions are plain C-callable: they never throw. Allocation returns null when no memory
// can be had. Under AddressSanitizer the same allocator runs, with freed buffers and the gaps
// between buffers poisoned.
void* AllocatePixelMemory(std::size_t bytes) noexcept;
void FreePixelMemory(void* memory) noexcept;

}  // namespace platform::codecs
