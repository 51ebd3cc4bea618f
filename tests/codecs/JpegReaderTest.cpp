#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <fstream>
#include <optional>
#include <sstream>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "Fixtures.h"
#include "platform/codecs/DecoderPages.h"
#include "platform/codecs/JpegReader.h"
#include "platform/core/Exceptions.h"

namespace {

using fixtures::ByteVector;
using platform::codecs::DecodedImage;
using platform::codecs::DecodeJpeg;
using platform::codecs::ReadJpegHeader;

std::string JpegError(int code) {
    return FormatText("JPEG error #%d", code);
}

// Counts the pixels that differ from djpeg's decode of the same file with the given options.
int DifferencesFromDjpeg(const DecodedImage& image, const std::filesystem::path& file,
                         const std::string& options) {
    const auto reference = fixtures::RunDjpeg(file, options);
    if (!reference)
        ADD_FAILURE() << "djpeg failed on " << file;
    if (!reference || reference->width != image.width || reference->height != image.height) {
        return -1;
    }
    int differences = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t want = reference->pixels[std::size_t(y) * image.width + x];
            if (image.Pixel(x, y) != (0xFF000000u | want))
                ++differences;
        }
    }
    return differences;
}

TEST(JpegReader, ReadsTheSizeFromTheHeader) {
    const ByteVector file = fixtures::ReadFile(fixtures::DataFile("mixed.jpg"));
    const auto header = ReadJpegHeader(file);
    EXPECT_EQ(header.width, 45);
    EXPECT_EQ(header.height, 37);
}

class JpegDecodeMatchesDjpeg : public testing::TestWithParam<const char*> {};

TEST_P(JpegDecodeMatchesDjpeg, PixelForPixelWithTheFloatingPointDct) {
    if (!fixtures::HaveDjpeg())
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    const auto path = fixtures::DataFile(GetParam());
    const DecodedImage image = DecodeJpeg(fixtures::ReadFile(path));
    EXPECT_EQ(DifferencesFromDjpeg(image, path, "-dct float"), 0);
}

// mixed.jpg: restart markers and 4:2:0 at a size that is no multiple of the MCU; flat.jpg: large
// flat areas; progressive.jpg: ten scans; progressive_cut.jpg: the same file ending early, whose
// missing coefficients libjpeg fills in while only warning.
INSTANTIATE_TEST_SUITE_P(Fixtures, JpegDecodeMatchesDjpeg,
                         testing::Values("mixed.jpg", "flat.jpg", "progressive.jpg",
                                         "progressive_cut.jpg"));

TEST(JpegReader, FixtureTellsTheDecodeSettingsApart) {
    // The comparison above proves the settings only if another setting would give other pixels.
    if (!fixtures::HaveDjpeg())
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    const auto path = fixtures::DataFile("mixed.jpg");
    const DecodedImage image = DecodeJpeg(fixtures::ReadFile(path));
    EXPECT_GT(DifferencesFromDjpeg(image, path, "-dct int"), 0);
    EXPECT_GT(DifferencesFromDjpeg(image, path, "-dct float -nosmooth"), 0);
}

struct Damaged {
    const char* what;
    std::function<void(ByteVector&)> damage;
    int code;
};

void PrintTo(const Damaged& d, std::ostream* os) {
    *os << d.what;
}

ByteVector Damage(const Damaged& d) {
    ByteVector file = fixtures::ReadFile(fixtures::DataFile("mixed.jpg"));
    d.damage(file);
    return file;
}

// Header faults: found when the picture is read.
class JpegHeaderRejects : public testing::TestWithParam<Damaged> {};

TEST_P(JpegHeaderRejects, WithLibjpegsMessageNumber) {
    const ByteVector file = Damage(GetParam());
    try {
        ReadJpegHeader(file);
        FAIL() << "no error for " << GetParam().what;
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), JpegError(GetParam().code));
    }
    EXPECT_THROW(DecodeJpeg(file), EJPEG);
}

// The frame header (SOF0) holds precision, height and width after its marker and length.
std::size_t Sof(const ByteVector& f) {
    return fixtures::FindMarker(f, 0xC0);
}

void PutU16be(ByteVector& f, std::size_t at, std::uint16_t v) {
    f.at(at) = static_cast<std::uint8_t>(v >> 8);
    f.at(at + 1) = static_cast<std::uint8_t>(v);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JpegHeaderRejects,
    testing::Values(
        Damaged{"an empty file", [](ByteVector& f) { f.clear(); }, JERR_INPUT_EMPTY},
        Damaged{"no start-of-image marker", [](ByteVector& f) { f[1] = 0xD9; }, JERR_NO_SOI},
        Damaged{"a file ending before its frame header",
                [](ByteVector& f) { f.resize(Sof(f) - 1); }, JERR_NO_IMAGE},
        Damaged{"a file cut inside its frame header", [](ByteVector& f) { f.resize(Sof(f) + 6); },
                JERR_BAD_LENGTH},
        Damaged{"width 0", [](ByteVector& f) { PutU16be(f, Sof(f) + 6, 0); }, JERR_EMPTY_IMAGE},
        Damaged{"height 0", [](ByteVector& f) { PutU16be(f, Sof(f) + 4, 0); }, JERR_EMPTY_IMAGE},
        Damaged{"a width beyond the limit", [](ByteVector& f) { PutU16be(f, Sof(f) + 6, 16385); },
                JERR_IMAGE_TOO_BIG},
        Damaged{
            "more pixels than the limit",
            [](ByteVector& f) { PutU16be(f, Sof(f) + 4, 16384), PutU16be(f, Sof(f) + 6, 16384); },
            JERR_IMAGE_TOO_BIG},
        Damaged{"12-bit samples", [](ByteVector& f) { f.at(Sof(f) + 3) = 12; }, JERR_BAD_PRECISION},
        Damaged{"a bogus segment length",
                [](ByteVector& f) { PutU16be(f, fixtures::FindMarker(f, 0xDB) + 1, 1); },
                JERR_BAD_LENGTH}));

// Data faults: the header reads, and the error comes when the pixels are decoded.
class JpegDecodeRejects : public testing::TestWithParam<Damaged> {};

TEST_P(JpegDecodeRejects, WithLibjpegsMessageNumber) {
    const ByteVector file = Damage(GetParam());
    EXPECT_EQ(ReadJpegHeader(file).width, 45);
    try {
        DecodeJpeg(file);
        FAIL() << "no error for " << GetParam().what;
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), JpegError(GetParam().code));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, JpegDecodeRejects,
    testing::Values(
        // The table number byte follows the marker and length of the first DQT segment.
        Damaged{"an undefined quantisation table",
                [](ByteVector& f) { f.at(fixtures::FindMarker(f, 0xDB) + 3) = 0x02; },
                JERR_NO_QUANT_TABLE},
        // The first component's table selectors follow the marker, length and component count.
        Damaged{"an undefined Huffman table",
                [](ByteVector& f) { f.at(fixtures::FindMarker(f, 0xDA) + 5) = 0x22; },
                JERR_NO_HUFF_TABLE}));

// progressive.jpg with the header of its last scan repeated, without data, until the file has
// `scans` scans. libjpeg takes each repeat as one more (empty) pass over the picture.
ByteVector WithScans(int scans) {
    ByteVector file = fixtures::ReadFile(fixtures::DataFile("progressive.jpg"));
    // Stuffing makes 0xFF 0xDA impossible inside entropy-coded data: every match is a marker.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 1 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xDA)
            starts.push_back(i);
    }
    const std::size_t last = starts.back();
    const std::size_t length = std::size_t(file[last + 2]) << 8 | file[last + 3];
    const ByteVector header(file.begin() + last, file.begin() + last + 2 + length);
    ByteVector extra;
    for (int n = int(starts.size()); n < scans; ++n) {
        extra.insert(extra.end(), header.begin(), header.end());
    }
    file.insert(file.end() - 2, extra.begin(), extra.end());
    return file;
}

TEST(JpegReader, DecodesAProgressiveFileOfUpTo500Scans) {
    const DecodedImage image = DecodeJpeg(WithScans(500));
    EXPECT_EQ(image.width, 45);
}

TEST(JpegReader, RefusesAProgressiveFileOfMoreScans) {
    const ByteVector file = WithScans(501);
    EXPECT_EQ(ReadJpegHeader(file).width, 45);
    try {
        DecodeJpeg(file);
        FAIL() << "501 scans were decoded";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), JpegError(JERR_BAD_PROGRESSION));
    }
}

TEST(JpegReader, IgnoresWarningsAboutCorruptData) {
    // Cut inside the entropy-coded data: libjpeg warns and fills the rest, and that is no failure.
    ByteVector file = fixtures::ReadFile(fixtures::DataFile("mixed.jpg"));
    file.resize(file.size() - 300);
    const DecodedImage image = DecodeJpeg(file);
    EXPECT_EQ(image.width, 45);
    EXPECT_EQ(image.height, 37);
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The resident KiB of this process's mappings of the file that holds the decoder's code, or
// nothing when the decoder is not a shared library of its own.
std::optional<long> DecoderResidentKiB() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&jpeg_read_scanlines), &info) == 0 || !info.dli_fname ||
        info.dli_fname[0] != '/')
        return std::nullopt;
    const std::string library = std::filesystem::canonical(info.dli_fname).string();
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inLibrary = false;
    long kib = 0;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string first, path;
        fields >> first;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string ignored;
            fields >> ignored >> ignored >> ignored >> ignored >> path;
            inLibrary = path == library;
        } else if (inLibrary && first == "Rss:") {
            long value = 0;
            fields >> value;
            kib += value;
        }
    }
    return kib;
}

TEST(JpegReader, HandsTheDecodersCodePagesBackAndDecodesAlikeAfterwards) {
    const ByteVector file = fixtures::ReadFile(fixtures::DataFile("mixed.jpg"));
    const DecodedImage first = DecodeJpeg(file);  // the process's first decode hands them back
    const auto afterFirst = DecoderResidentKiB();
    if (!afterFirst)
        GTEST_SKIP() << "the decoder is part of this program, not a library of its own";
    const DecodedImage second = DecodeJpeg(file);  // maps them in again
    const long used = *DecoderResidentKiB();
    ASSERT_TRUE(platform::codecs::ReleaseJpegDecoderPages());
    const long released = *DecoderResidentKiB();
    // What stays is the library's writable data, a few pages.
    EXPECT_GT(used, 64);
    EXPECT_LT(released, used / 4) << "resident KiB: " << used << " in use, " << released
                                  << " after handing back";
    const DecodedImage third = DecodeJpeg(file);
    ASSERT_EQ(third.width, first.width);
    ASSERT_EQ(third.height, first.height);
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            ASSERT_EQ(third.Pixel(x, y), first.Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(second.Pixel(0, 0), first.Pixel(0, 0));
}
#endif

}  // namespace
