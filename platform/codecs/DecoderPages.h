#pragma once

namespace platform::codecs {

// Hands back the resident pages of the JPEG decoder's code and constant data, where the decoder
// is a shared library of its own; a later decode maps them again from the page cache. Returns
// whether there was such a library to hand back. Writable pages are never touched.
bool ReleaseJpegDecoderPages() noexcept;

// The same, once in a process, after its first decode: the program decodes one JPEG picture, its
// scan, while it starts, and needs the decoder no more after that.
void ReleaseJpegDecoderPagesOnce() noexcept;

}  // namespace platform::codecs
