/*
 * Loads picture files into memory and turns them into forms the tests can measure. A file is read
 * whole into bytes, which then go either to a BMP or JPEG decoder, both giving RGB rows from the
 * top down, or to a walker that records the JPEG's marker segments without decoding any pixels.
 * Decoding failures come back as an empty picture, and structural ones as a layout marked invalid
 * with a reason. The JPEG decoder relies on libjpeg, whose errors are caught by a long jump and
 * turned into the same empty result.
 */
#include "SetFiles.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace pictureset {

// Binary mode keeps platforms that translate line endings from altering the bytes.
Bytes readPicture(const std::string& name) {
    std::ifstream in(std::string(PICTURES_DIR) + "/" + name, std::ios::binary);
    if (!in) {
        return {};
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string diskFileName(int step) {
    char name[16];
    std::snprintf(name, sizeof name, "disk%02d.bmp", step);
    return name;
}

// Checked access: reading past the end throws std::out_of_range. The bytes 34 12 give 0x1234.
std::uint16_t le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

// The upper half is widened before the shift, because as a promoted int a value of 0x8000 or more
// would overflow.
std::uint32_t le32(const Bytes& b, std::size_t at) {
    return le16(b, at) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16;
}

std::uint16_t be16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) << 8 | b.at(at + 1));
}

std::uint32_t be32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(be16(b, at)) << 16 | be16(b, at + 2);
}

Picture decodeBmp24(const Bytes& file) {
    // The size test comes first so that the header reads after it stay in bounds. Only
    // uncompressed 24-bit files pass.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || le16(file, 28) != 24 ||
        le32(file, 30) != 0) {
        return {};
    }
    const std::uint32_t width = le32(file, 18);
    const std::uint32_t height = le32(file, 22);
    const std::uint32_t offset = le32(file, 10);
    // A top-down BMP stores a negative height, which reads as a huge unsigned number and is
    // refused here too.
    if (width == 0 || height == 0 || width > 4096 || height > 4096) {
        return {};
    }
    // Rows are padded to a multiple of four bytes: 479 pixels take 1437 bytes, stored as 1440.
    const std::size_t rowBytes = 4 * ((3 * static_cast<std::size_t>(width) + 3) / 4);
    // The offset is checked first so that the subtraction cannot wrap around.
    if (offset > file.size() || (file.size() - offset) / rowBytes < height) {
        return {};
    }
    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < picture.height; ++y) {
        // The file stores the bottom row first, so the top row of the picture is the last one in
        // the data.
        const std::uint8_t* row = file.data() + offset + rowBytes * (picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = picture.at(x, y);
            // BMP pixels are stored blue, green, red.
            p[0] = row[3 * x + 2];
            p[1] = row[3 * x + 1];
            p[2] = row[3 * x];
        }
    }
    return picture;
}

namespace {

// base must stay the first member: libjpeg holds a pointer to it, and onError casts that pointer
// back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

// Replaces libjpeg's default handler, which ends the process. An error_exit handler must not
// return to libjpeg.
void onError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->escape, 1);
}

// Warnings neither print nor stop the decoding, so a file that only causes warnings still yields a
// picture.
void ignoreMessage(j_common_ptr, int) {}

// No object with a destructor lives in this frame: a libjpeg error leaves it by longjmp.
bool decompress(const Bytes& file, Picture& out) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = ignoreMessage;
    // Set before the first libjpeg call that can fail, since jumping to an unset buffer is
    // undefined.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Limits the size before libjpeg and the output buffer allocate memory for the pixels.
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > 4096 ||
        cinfo.image_height > 4096) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.do_block_smoothing = TRUE;
    cinfo.out_color_space = JCS_RGB;
    cinfo.quantize_colors = FALSE;
    jpeg_start_decompress(&cinfo);
    // The output size is final only once decompression has started.
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.at(0, static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

Picture decodeJpeg(const Bytes& file) {
    Picture picture;
    // An error partway through leaves picture sized and partly filled, so a fresh empty one is
    // returned in its place.
    if (file.empty() || !decompress(file, picture)) {
        return {};
    }
    return picture;
}

JpegLayout walkJpeg(const Bytes& file) {
    JpegLayout layout;
    // Returns a copy of the layout that still holds the segments gathered before the failure.
    auto fail = [&](const std::string& why) {
        layout.valid = false;
        layout.error = why;
        return layout;
    };
    if (file.size() < 4 || file[0] != 0xff || file[1] != 0xd8) {
        return fail("no SOI at the start");
    }
    std::size_t pos = 2;
    while (true) {
        if (pos + 2 > file.size() || file[pos] != 0xff) {
            return fail("expected a marker at offset " + std::to_string(pos));
        }
        const std::uint8_t marker = file[pos + 1];
        pos += 2;
        // Tested before the length is read, because EOI has no length field.
        if (marker == 0xd9) {
            layout.eoiEnd = pos;
            layout.valid = true;
            return layout;
        }
        if (pos + 2 > file.size()) {
            return fail("truncated segment length");
        }
        const std::size_t length = be16(file, pos);
        // The length counts its own two bytes, so 2 means an empty payload and 16 a payload of 14.
        if (length < 2 || pos + length > file.size()) {
            return fail("segment length out of bounds at offset " + std::to_string(pos));
        }
        Segment segment;
        segment.marker = marker;
        segment.payload.assign(file.begin() + static_cast<long>(pos + 2),
                               file.begin() + static_cast<long>(pos + length));
        layout.segments.push_back(std::move(segment));
        pos += length;
        if (marker == 0xda) {
            // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a
            // restart marker.
            while (true) {
                if (pos + 1 >= file.size()) {
                    return fail("entropy-coded data runs off the end");
                }
                if (file[pos] != 0xff) {
                    ++pos;
                    continue;
                }
                const std::uint8_t next = file[pos + 1];
                if (next == 0x00) {
                    pos += 2;
                } else if (next >= 0xd0 && next <= 0xd7) {
                    layout.restarts.push_back(static_cast<std::uint8_t>(next - 0xd0));
                    pos += 2;
                } else {
                    // pos stays on the 0xff, so the outer loop reads this marker next, be it EOI
                    // or another segment.
                    break;
                }
            }
        }
    }
}

}  // namespace pictureset
