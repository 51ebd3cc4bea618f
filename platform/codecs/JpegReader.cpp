#include "platform/codecs/JpegReader.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "platform/codecs/DecoderPages.h"
#include "platform/core/Exceptions.h"

namespace platform::codecs {
namespace {

// libjpeg reports an error by calling error_exit, which must not return. Ours longjmps back to
// the setjmp in runDecompressor. That frame and everything libjpeg calls hold only C state, so
// the jump skips no destructor; C++ objects are made only after runDecompressor has returned.
struct ErrorManager {
    jpeg_error_mgr pub;  // First, so that libjpeg's pointer to it is a pointer to the whole.
    std::jmp_buf jump;
};

// Kept outside runDecompressor's frame: the values of that frame's own locals are not reliable
// after the longjmp, and libjpeg changes these.
struct DecoderState {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    int width;
    int height;
    std::uint32_t* pixels;  // from malloc; handed to the caller on success
};

void jumpOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings (corrupt data that libjpeg works around, a premature end) are not failures.
void ignoreMessage(j_common_ptr, int) {}

// Each scan of a progressive file is a pass over every block of the picture, and nothing but the
// file's length bounds how many scans it has: a few hundred kilobytes of empty scans over a
// picture of the largest size would keep the decoder busy for minutes. Real files have about ten.
constexpr int kMaxScans = 500;

void limitScans(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        cinfo->err->msg_code = JERR_BAD_PROGRESSION;
        cinfo->err->error_exit(cinfo);
    }
}

constexpr J_COLOR_SPACE kWordOrder =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Returns 0, or the message number of libjpeg's error. With decodePixels false only the header
// is read. On success with decodePixels, state->pixels holds the rows top-down as 0xFFRRGGBB.
int runDecompressor(DecoderState* state, const unsigned char* data, unsigned long size,
                    bool decodePixels) {
    jpeg_decompress_struct* cinfo = &state->cinfo;
    state->pixels = nullptr;
    cinfo->err = jpeg_std_error(&state->errors.pub);
    state->errors.pub.error_exit = jumpOnError;
    state->errors.pub.emit_message = ignoreMessage;
    state->progress.progress_monitor = limitScans;
    if (setjmp(state->errors.jump)) {
        const int code = state->errors.pub.msg_code;
        jpeg_destroy_decompress(cinfo);
        FreePixels(state->pixels);
        state->pixels = nullptr;
        return code;
    }
    jpeg_create_decompress(cinfo);
    cinfo->progress = &state->progress;
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    // Checked before libjpeg sizes its own buffers, which happens when decompression starts.
    if (!SizeWithinLimits(cinfo->image_width, cinfo->image_height)) {
        jpeg_destroy_decompress(cinfo);
        return JERR_IMAGE_TOO_BIG;
    }
    state->width = static_cast<int>(cinfo->image_width);
    state->height = static_cast<int>(cinfo->image_height);
    if (!decodePixels) {
        jpeg_destroy_decompress(cinfo);
        return 0;
    }

    cinfo->scale_num = 1;
    cinfo->scale_denom = 1;
    cinfo->dct_method = JDCT_FLOAT;
    cinfo->do_fancy_upsampling = TRUE;
    cinfo->do_block_smoothing = TRUE;
    cinfo->quantize_colors = FALSE;
    cinfo->out_color_space = kWordOrder;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height ||
        cinfo->output_components != 4) {
        jpeg_destroy_decompress(cinfo);
        return JERR_BAD_STATE;
    }

    const std::size_t width = cinfo->output_width;
    state->pixels = TryAllocatePixels(width * cinfo->output_height);
    if (!state->pixels) {
        jpeg_destroy_decompress(cinfo);
        return JERR_OUT_OF_MEMORY;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(state->pixels + cinfo->output_scanline * width);
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return 0;
}

}  // namespace

void RaiseJpegError(int messageCode) {
    throw EJPEG(FormatText("JPEG error #%d", static_cast<long long>(messageCode)));
}

JpegHeader ReadJpegHeader(Bytes file) {
    DecoderState state{};
    const int code = runDecompressor(&state, file.data(), file.size(), false);
    if (code != 0)
        RaiseJpegError(code);
    return {state.width, state.height};
}

DecodedImage DecodeJpeg(Bytes file) {
    DecoderState state{};
    const int code = runDecompressor(&state, file.data(), file.size(), true);
    if (code != 0)
        RaiseJpegError(code);
    DecodedImage image;
    image.width = state.width;
    image.height = state.height;
    image.pixels.reset(state.pixels);
    ReleaseJpegDecoderPagesOnce();
    return image;
}

}  // namespace platform::codecs
