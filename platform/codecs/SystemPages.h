#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::codecs {

// What the system can do with the pages of the process's memory, for the picture readers.

// Hands back the resident pages of the read-only segments of the shared library whose code holds
// `inside`, unless that library (or the main program) also holds `own`: its constant data may be
// pictures still in use. A later call into the library maps them again from the page cache.
// Returns whether there was such a library to hand back. Writable pages are never touched.
//
// Supplied by the system's folder: platform/posix on Linux; elsewhere nothing is handed back.
bool ReleaseLibraryPages(std::uintptr_t inside, std::uintptr_t own) noexcept;

// Makes the pages of a fresh buffer now, in one step, instead of one fault a page while it is
// first written. Where the system cannot, they come one by one as before.
void MakePagesNow(void* memory, std::size_t bytes) noexcept;

}  // namespace platform::codecs
