#include "JpegCodec.h"

#include "Geometry.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace picturegen {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. It jumps back to the
// setjmp in the functions below; only libjpeg's own C frames lie in between, so no destructor is
// skipped.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->escape, 1);
}

void ignoreMessage(j_common_ptr, int) {}

// Quantisation steps that grow gently with frequency: fine enough that the paper's grain and the
// print's edges survive, in 6 to 17 for luminance and 7 to 17 for chroma.
void makeTables(unsigned int luma[DCTSIZE2], unsigned int chroma[DCTSIZE2]) {
    for (int v = 0; v < DCTSIZE; ++v) {
        for (int u = 0; u < DCTSIZE; ++u) {
            const int f = u + v;
            luma[v * DCTSIZE + u] = static_cast<unsigned int>(6 + (11 * f + 7) / 14);
            chroma[v * DCTSIZE + u] = static_cast<unsigned int>(7 + (10 * f + 7) / 14);
        }
    }
}

// The compressor's own frame: no C++ object with a destructor lives here, since a libjpeg error
// leaves it by longjmp. Returns false with the message filled in on failure.
bool compress(const RgbImage& page, unsigned char** buffer, unsigned long* size,
              char (&message)[JMSG_LENGTH_MAX]) {
    jpeg_compress_struct cinfo;
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = ignoreMessage;
    if (setjmp(errors.escape)) {
        jpeg_destroy_compress(&cinfo);
        std::snprintf(message, sizeof message, "%s", errors.message);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);

    cinfo.image_width = static_cast<JDIMENSION>(page.width);
    cinfo.image_height = static_cast<JDIMENSION>(page.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);

    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 2;
    cinfo.density_unit = 1;  // dots per inch
    cinfo.X_density = 72;
    cinfo.Y_density = 72;
    cinfo.write_Adobe_marker = FALSE;

    unsigned int luma[DCTSIZE2];
    unsigned int chroma[DCTSIZE2];
    makeTables(luma, chroma);
    jpeg_add_quant_table(&cinfo, 0, luma, 100, TRUE);
    jpeg_add_quant_table(&cinfo, 1, chroma, 100, TRUE);

    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    cinfo.comp_info[0].quant_tbl_no = 0;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
        cinfo.comp_info[c].quant_tbl_no = 1;
    }
    cinfo.comp_info[0].dc_tbl_no = cinfo.comp_info[0].ac_tbl_no = 0;
    cinfo.comp_info[1].dc_tbl_no = cinfo.comp_info[1].ac_tbl_no = 1;
    cinfo.comp_info[2].dc_tbl_no = cinfo.comp_info[2].ac_tbl_no = 1;

    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = TRUE;
    cinfo.arith_code = FALSE;
    cinfo.smoothing_factor = 0;
    // One restart interval per row of 16 x 16 MCUs.
    cinfo.restart_interval = static_cast<unsigned int>((page.width + 15) / 16);
    cinfo.restart_in_rows = 0;

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes a non-const row pointer but only reads from it.
        JSAMPROW row = const_cast<JSAMPROW>(page.at(0, static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

bool decompress(const std::vector<std::uint8_t>& file, RgbImage& out,
                char (&message)[JMSG_LENGTH_MAX]) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = ignoreMessage;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(message, sizeof message, "%s", errors.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.do_block_smoothing = TRUE;
    cinfo.out_color_space = JCS_RGB;
    cinfo.quantize_colors = FALSE;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != static_cast<JDIMENSION>(out.width) ||
        cinfo.output_height != static_cast<JDIMENSION>(out.height) ||
        cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(message, sizeof message, "unexpected picture size");
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.at(0, static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodeScan(const RgbImage& page) {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = compress(page, &buffer, &size, message);
    std::vector<std::uint8_t> file;
    if (ok) {
        file.assign(buffer, buffer + size);
    }
    std::free(buffer);
    if (!ok) {
        throw std::runtime_error(std::string("JPEG compression failed: ") + message);
    }
    return file;
}

RgbImage decodeScan(const std::vector<std::uint8_t>& file) {
    // The scan's size is known; a file of another size is not ours.
    RgbImage out(kScanWidth, kScanHeight);
    char message[JMSG_LENGTH_MAX] = {};
    if (!decompress(file, out, message)) {
        throw std::runtime_error(std::string("JPEG decoding failed: ") + message);
    }
    return out;
}

}  // namespace picturegen
