/*
 * Times a minimal GDI repaint of one step change. DrawingFloorSeconds first does the costly
 * preparation: it decodes the scan to top-down BGR rows, turns 24 disk pictures into bitmaps with
 * masks, and makes an off-screen target. Only the two drawing calls, the flush and the step
 * counter then run inside the timed callback. A file that cannot be opened, a scan that fails to
 * decode or a disk picture with missing rows ends the process with status 1.
 */
#include "bench/win32/DrawingFloor.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/win32/Timing.h"
#include "platform/win32/WinApi.h"

// jpeglib.h needs the declarations of stdio.h first.
#include <jpeglib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kDiskLeft = 97;
constexpr int kDiskTop = 76;
constexpr int kScanLeft = 23;
constexpr int kScanTop = 23;

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "the drawing floor: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PicturePath(const char* name) {
    return std::string(CIPHERDISK_PICTURES_DIR) + "/" + name;
}

struct DecodedScan {
    int width = 0;
    int height = 0;
    Bytes bgr;  // top-down rows of 3 bytes a pixel, padded to 4 bytes
};

// The manager must stay the first member: the error callback gets a pointer to it and casts that
// back to the whole struct to reach the jump buffer.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// The scan as the program decodes it: the float inverse DCT, RGB out.
DecodedScan DecodeScan(const Bytes& file) {
    DecodedScan scan;
    // Zeroed so that the failure branch can destroy it even if creating the decompressor is what
    // failed.
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    // libjpeg does not allow this callback to return, so it jumps back to the setjmp below, which
    // must be reached before the first library call that can fail.
    failure.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegFailure*>(common->err)->back, 1);
    };
    if (setjmp(failure.back)) {
        jpeg_destroy_decompress(&info);
        std::fprintf(stderr, "the drawing floor: the scan does not decode\n");
        std::exit(1);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // Both settings go between reading the header, which resets them to defaults, and starting the
    // decompression, which fixes them. BGR is the byte order of a 24-bit DIB, so the rows need no
    // conversion.
    info.dct_method = JDCT_FLOAT;
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    scan.width = static_cast<int>(info.output_width);
    scan.height = static_cast<int>(info.output_height);
    // Rows round up to whole 4-byte units, as DIBs require: a width of 479 gives 1437 bytes,
    // padded to 1440.
    const std::size_t stride = (static_cast<std::size_t>(scan.width) * 3 + 3) / 4 * 4;
    scan.bgr.resize(stride * static_cast<std::size_t>(scan.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = scan.bgr.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return scan;
}

BITMAPINFO TopDown24(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height marks the rows as top-down, matching the decoded scan and the copied disk
    // rows.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// An inner-disk picture as a 24-bit DIB section in a memory DC, and its one-bit mask: 1 where
// the picture is drawn, 0 on its pure-red key colour.
class MaskedDisk {
public:
    explicit MaskedDisk(const Bytes& file) {
        auto at = [&](std::size_t offset) {
            return static_cast<std::uint32_t>(file.at(offset) | file.at(offset + 1) << 8 |
                                              file.at(offset + 2) << 16 |
                                              file.at(offset + 3) << 24);
        };
        // Little-endian BMP header fields: the pixel data's offset, then width and height. The
        // rows are taken as uncompressed 24-bit with a positive height.
        const std::size_t pixels = at(10);
        width_ = static_cast<int>(at(18));
        height_ = static_cast<int>(at(22));
        const std::size_t stride = (static_cast<std::size_t>(width_) * 3 + 3) / 4 * 4;
        // CreateBitmap wants mask rows padded to 16 bits, not 32: a width of 327 gives 42 bytes.
        const std::size_t maskStride = (static_cast<std::size_t>(width_) + 15) / 16 * 2;
        if (file.size() < pixels + stride * static_cast<std::size_t>(height_)) {
            std::fprintf(stderr, "the drawing floor: an inner-disk picture is cut short\n");
            std::exit(1);
        }
        BITMAPINFO info = TopDown24(width_, height_);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::vector<std::uint8_t> mask(maskStride * static_cast<std::size_t>(height_));
        for (int y = 0; y < height_; ++y) {
            // The file's rows are bottom-up.
            const std::uint8_t* from =
                file.data() + pixels + stride * static_cast<std::size_t>(height_ - 1 - y);
            auto* to = static_cast<std::uint8_t*>(bits) + stride * static_cast<std::size_t>(y);
            std::copy(from, from + stride, to);
            for (int x = 0; x < width_; ++x) {
                const std::uint8_t* p = from + 3 * x;
                // The bytes are in blue, green, red order. Other colours set their bit, leftmost
                // pixel highest: x = 10 sets 0x20 in byte 1. Key pixels keep the vector's initial
                // 0.
                if (!(p[0] == 0 && p[1] == 0 && p[2] == 255))
                    mask[maskStride * static_cast<std::size_t>(y) +
                         static_cast<std::size_t>(x / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        mask_ = CreateBitmap(width_, height_, 1, 1, mask.data());
        dc_ = CreateCompatibleDC(nullptr);
        SelectObject(dc_, bitmap_);
    }
    ~MaskedDisk() {
        // The DC goes first, because a bitmap still selected into a DC cannot be deleted.
        DeleteDC(dc_);
        DeleteObject(bitmap_);
        DeleteObject(mask_);
    }
    MaskedDisk(const MaskedDisk&) = delete;
    MaskedDisk& operator=(const MaskedDisk&) = delete;

    void Draw(HDC target, int left, int top) const {
        // Mask bits of 1 copy the source; bits of 0 leave the target as it is, so the scan shows
        // through.
        MaskBlt(target, left, top, width_, height_, dc_, 0, 0, mask_, 0, 0,
                MAKEROP4(SRCCOPY, 0x00AA0029));
    }

private:
    int width_ = 0;
    int height_ = 0;
    HBITMAP bitmap_ = nullptr;
    HBITMAP mask_ = nullptr;
    HDC dc_ = nullptr;
};

}  // namespace

double DrawingFloorSeconds(int repetitions) {
    const DecodedScan scan = DecodeScan(ReadFile(PicturePath("scan.jpg")));
    std::vector<std::unique_ptr<MaskedDisk>> disks;
    for (int k = 1; k <= 24; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "disk%02d.bmp", k);
        disks.push_back(std::make_unique<MaskedDisk>(ReadFile(PicturePath(name))));
    }
    BITMAPINFO clientInfo = TopDown24(528, 582);
    clientInfo.bmiHeader.biBitCount = 32;
    void* clientBits = nullptr;
    HBITMAP client =
        CreateDIBSection(nullptr, &clientInfo, DIB_RGB_COLORS, &clientBits, nullptr, 0);
    HDC target = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(target, client);
    const BITMAPINFO scanInfo = TopDown24(scan.width, scan.height);
    // The area a step marks: the inner disk's square, which the largest picture fills.
    constexpr int kArea = 327;
    int k = 0;
    const double seconds = MedianSeconds(repetitions, [&] {
        // The source corner is the disk's place within the scan, 97 - 23 = 74 across and 53 down.
        SetDIBitsToDevice(target, kDiskLeft, kDiskTop, kArea, kArea, kDiskLeft - kScanLeft,
                          kDiskTop - kScanTop, 0, static_cast<UINT>(scan.height), scan.bgr.data(),
                          &scanInfo, DIB_RGB_COLORS);
        disks[static_cast<std::size_t>(k)]->Draw(target, kDiskLeft, kDiskTop);
        // GDI may batch calls; without the flush, the timing could stop before the drawing is
        // done.
        GdiFlush();
        k = (k + 1) % 24;
    });
    SelectObject(target, previous);
    DeleteDC(target);
    DeleteObject(client);
    return seconds;
}
