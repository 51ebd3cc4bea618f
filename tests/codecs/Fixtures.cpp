/*
 * Builds the inputs and reference results of the codec tests. PutU16 and PutU32 lay down the
 * numbers in the bitmaps and records that MakeBmp and MakeRecord assemble. RunDjpeg obtains
 * djpeg's output through the DjpegOutput of the platform and turns it into pixels that a decoder's
 * result can be compared with. MakeCanvas and ExpectCanvas both rely on CanvasBackground, so an
 * untouched pixel can be recognised after drawing.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fixtures {

std::filesystem::path SourceDir() {
    return CIPHERDISK_SOURCE_DIR;
}

std::filesystem::path DataFile(std::string_view name) {
    return SourceDir() / "tests" / "codecs" / "data" / name;
}

std::filesystem::path PicturesDir() {
    const char* other = std::getenv("CIPHERDISK_PICTURES");
    // A variable that is set but empty counts as unset.
    if (other && *other)
        return other;
    return SourceDir() / "pictures";
}

ByteVector ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    // Stream-buffer iterators hand over every byte, where formatted ones would skip those that
    // look like white space. An empty file gives an empty vector.
    return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Low byte first: 0x1234 is stored as 34 12. The bytes must exist already, since this overwrites
// and never grows the vector; at() throws std::out_of_range otherwise.
void PutU16(ByteVector& bytes, std::size_t offset, std::uint16_t value) {
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(ByteVector& bytes, std::size_t offset, std::uint32_t value) {
    PutU16(bytes, offset, static_cast<std::uint16_t>(value));
    PutU16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// The layout is a length byte, the name, four bytes of file length and the file. The name's length
// has a single byte, so names must not exceed 255 characters.
ByteVector MakeRecord(std::string_view typeName, const ByteVector& file) {
    ByteVector record;
    record.reserve(1 + typeName.size() + 4 + file.size());
    record.push_back(static_cast<std::uint8_t>(typeName.size()));
    record.insert(record.end(), typeName.begin(), typeName.end());
    // PutU32 only overwrites, so room for the length field is made before it is written, and the
    // file is appended after that.
    record.resize(record.size() + 4);
    PutU32(record, record.size() - 4, static_cast<std::uint32_t>(file.size()));
    record.insert(record.end(), file.begin(), file.end());
    return record;
}

ByteVector MakeBmp(int width, int height, const PixelFunction& pixel, const BmpOptions& options) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4 gives
    // 16.
    const std::size_t rowBytes = (std::size_t(width) * 3 + 3) / 4 * 4;
    // The vector starts out zeroed, so header fields not written below stay 0. Neither side may be
    // negative, as it would turn into a huge size here.
    ByteVector file(bmp::kHeadersSize + rowBytes * std::size_t(height));
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, 2, static_cast<std::uint32_t>(file.size()));
    PutU32(file, bmp::kPixelOffset, bmp::kHeadersSize);
    PutU32(file, bmp::kInfoSize, 40);
    PutU32(file, bmp::kWidth, static_cast<std::uint32_t>(width));
    // A negative height marks rows stored from the top down; -3 is written as 0xFFFFFFFD.
    PutU32(file, bmp::kHeight, static_cast<std::uint32_t>(options.topDown ? -height : height));
    PutU16(file, bmp::kPlanes, 1);
    PutU16(file, bmp::kBitsPerPixel, 24);
    PutU32(file, bmp::kCompression, 0);
    PutU32(file, 34, static_cast<std::uint32_t>(rowBytes * std::size_t(height)));
    PutU32(file, 38, 2834);
    PutU32(file, 42, 2834);
    std::size_t fillCount = 0;
    for (int stored = 0; stored < height; ++stored) {
        // In a bottom-up file of 3 rows, the first stored row is y = 2.
        const int y = options.topDown ? stored : height - 1 - stored;
        std::uint8_t* row = file.data() + bmp::kHeadersSize + std::size_t(stored) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixel(x, y);
            row[3 * x] = static_cast<std::uint8_t>(rgb);
            row[3 * x + 1] = static_cast<std::uint8_t>(rgb >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(rgb >> 16);
        }
        // The count runs on from row to row, so the fill function sees each fill byte of the file
        // under its own number, in stored order.
        for (std::size_t i = std::size_t(width) * 3; i < rowBytes; ++i) {
            row[i] = options.fill(fillCount++);
        }
    }
    return file;
}

std::size_t FindMarker(const ByteVector& jpeg, std::uint8_t marker) {
    // Walks the marker segments of the header; the entropy-coded data is never reached.
    std::size_t at = 2;
    // Needing four bytes keeps both the marker and its length readable. The walk ends with the
    // error below as soon as a segment does not begin with 0xFF.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        if (jpeg[at + 1] == marker)
            return at + 1;
        // A segment's length counts its own two bytes but not the two of the marker, hence the
        // extra 2.
        at += 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    throw std::runtime_error("marker not found");
}

bool HaveDjpeg() {
    const std::string djpeg = CIPHERDISK_DJPEG;
    return !djpeg.empty() && std::filesystem::exists(djpeg);
}

#ifdef __EMSCRIPTEN__
// WebAssembly has no processes: under node, node runs djpeg (its arguments one a line) and hands
// its standard output over in memory from malloc, whatever its exit status (as popen does, for a
// cut file djpeg warns about), or null when it could not run or wrote nothing.
EM_JS(std::uint8_t*, RunInNode, (const char* program, const char* arguments, int* size), {
    var out;
    try {
        // execFileSync throws when the program exits with a non-zero status, and the exception
        // still carries the output. The buffer limit is raised to 1 GiB so that large pictures are
        // not cut off.
        out = require('child_process').execFileSync(
            UTF8ToString(program), UTF8ToString(arguments).split('\n'),
            {stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 30});
    } catch (e) {
        out = e.stdout;
    }
    if (!out || !out.length)
        return 0;
    var at = _malloc(out.length);
    HEAPU8.set(out, at);
    HEAP32[size >> 2] = out.length;
    return at;
});
#endif

namespace {

// djpeg's output, or nothing when it could not run or failed.
#ifdef __EMSCRIPTEN__
std::optional<ByteVector> DjpegOutput(const std::filesystem::path& jpeg,
                                      const std::string& options) {
    // No shell splits the options here, so it is done by hand: "-dct float" becomes two lines, and
    // repeated blanks add no empty argument.
    std::string arguments;
    std::size_t from = 0;
    while (from < options.size()) {
        const std::size_t blank = std::min(options.find(' ', from), options.size());
        if (blank > from)
            arguments += options.substr(from, blank - from) + "\n";
        from = blank + 1;
    }
    arguments += "-pnm\n" + jpeg.string();
    int size = 0;
    // The block comes from malloc on the JavaScript side, so free has to release it.
    std::unique_ptr<std::uint8_t, void (*)(void*)> out(
        RunInNode(CIPHERDISK_DJPEG, arguments.c_str(), &size), std::free);
    if (!out)
        return std::nullopt;
    return ByteVector(out.get(), out.get() + size);
}
#else
// The exit status is not looked at. A command that fails without output gives an empty vector,
// which RunDjpeg then refuses for want of a header; a cut file that djpeg merely warns about keeps
// its pixels.
std::optional<ByteVector> DjpegOutput(const std::filesystem::path& jpeg,
                                      const std::string& options) {
    const std::string command = std::string("'") + CIPHERDISK_DJPEG + "' " + options + " -pnm '" +
                                jpeg.string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return std::nullopt;
    ByteVector out;
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) {
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}
#endif

}  // namespace

std::optional<Ppm> RunDjpeg(const std::filesystem::path& jpeg, const std::string& options) {
    if (!HaveDjpeg())
        return std::nullopt;
    const std::optional<ByteVector> output = DjpegOutput(jpeg, options);
    if (!output)
        return std::nullopt;
    const ByteVector& out = *output;
    // "P6\n<width> <height>\n255\n" then the RGB bytes.
    Ppm ppm;
    int maxValue = 0;
    int headerLength = 0;
    // sscanf needs a terminated string, and 64 bytes are ample for the header.
    const std::string head(out.begin(), out.begin() + std::min<std::size_t>(out.size(), 64));
    // %n is not counted in the result, so a complete header yields 3.
    if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &ppm.width, &ppm.height, &maxValue,
                    &headerLength) != 3 ||
        maxValue != 255) {
        return std::nullopt;
    }
    // Exactly one byte of white space follows the 255; skipping more could swallow pixels. For 45
    // x 37 the count is 12 and the pixels start at 13.
    const std::size_t start = std::size_t(headerLength) + 1;
    const std::size_t count = std::size_t(ppm.width) * std::size_t(ppm.height);
    // The exact size is required, which also keeps the loop below inside the output.
    if (out.size() != start + 3 * count)
        return std::nullopt;
    ppm.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* rgb = out.data() + start + 3 * i;
        ppm.pixels[i] = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
    }
    return ppm;
}

// Red follows the column and blue the row, while green stays 0x20: (3, 2) gives 0x15200A. Red
// repeats after 256 columns and blue after 128 rows.
std::uint32_t CanvasBackground(int x, int y) {
    return 0x002000u | std::uint32_t((x * 7) & 0xFF) << 16 | std::uint32_t((y * 5) & 0x7F);
}

platform::ImageCanvas MakeCanvas(int width, int height) {
    platform::ImageCanvas canvas(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            canvas.FillRect({x, y, 1, 1}, CanvasBackground(x, y));
    }
    return canvas;
}

void ExpectCanvas(const platform::ImageCanvas& canvas, int x0, int y0, int width, int height,
                  const Expectation& expected) {
    int wrong = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // The loops run over the canvas, so a picture may hang over its edges: with x0 = -2,
            // canvas column 0 is compared with picture column 2.
            const bool inside = x >= x0 && y >= y0 && x < x0 + width && y < y0 + height;
            const auto own = inside ? expected(x - x0, y - y0) : std::nullopt;
            const std::uint32_t want = own ? *own : CanvasBackground(x, y);
            const std::uint32_t got = canvas.Pixel(x, y);
            // The count goes on after the fifth report, so the final check still gives the full
            // number.
            if (got != want && ++wrong <= 5) {
                ADD_FAILURE() << "canvas (" << x << ", " << y << "): got " << std::hex << got
                              << ", want " << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "wrong canvas pixels";
}

}  // namespace fixtures
