#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/ImageCanvas.h"

namespace fixtures {

using ByteVector = std::vector<std::uint8_t>;

std::filesystem::path SourceDir();
std::filesystem::path DataFile(std::string_view name);
// The committed picture set, or the directory named by CIPHERDISK_PICTURES, so that a candidate
// set can be checked before it is committed.
std::filesystem::path PicturesDir();
ByteVector ReadFile(const std::filesystem::path& path);

// A picture record around a file image, with the length field that matches it.
ByteVector MakeRecord(std::string_view typeName, const ByteVector& file);

// Field offsets of a BMP with the 40-byte information header.
namespace bmp {
inline constexpr std::size_t kPixelOffset = 10;
inline constexpr std::size_t kInfoSize = 14;
inline constexpr std::size_t kWidth = 18;
inline constexpr std::size_t kHeight = 22;
inline constexpr std::size_t kPlanes = 26;
inline constexpr std::size_t kBitsPerPixel = 28;
inline constexpr std::size_t kCompression = 30;
inline constexpr std::size_t kHeadersSize = 54;
}  // namespace bmp

// Pixel colours are 0xRRGGBB.
using PixelFunction = std::function<std::uint32_t(int x, int y)>;

struct BmpOptions {
    bool topDown = false;
    // The value of the n-th fill byte of the file; the default gives fill that is never zero.
    std::function<std::uint8_t(std::size_t n)> fill = [](std::size_t n) {
        return static_cast<std::uint8_t>(0xA5 ^ (n * 37));
    };
};

// A 24-bit uncompressed BMP as the picture set stores it (54-byte headers, 2,834 pixels per
// metre), (x, y) counted from the top-left corner.
ByteVector MakeBmp(int width, int height, const PixelFunction& pixel, const BmpOptions& = {});

void PutU16(ByteVector& bytes, std::size_t offset, std::uint16_t value);
void PutU32(ByteVector& bytes, std::size_t offset, std::uint32_t value);

// The offset of the first marker segment `marker` (the byte after 0xFF) in a JPEG file image.
std::size_t FindMarker(const ByteVector& jpeg, std::uint8_t marker);

// libjpeg's own decoder run from the command line (djpeg -pnm with the given options); nullopt
// when djpeg is not installed or fails. The pixels are 0xRRGGBB, rows top-down.
struct Ppm {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
std::optional<Ppm> RunDjpeg(const std::filesystem::path& jpeg, const std::string& options);
bool HaveDjpeg();

// A canvas for drawing tests, filled with a background that varies by pixel so that a pixel
// left out shows which background pixel it is.
platform::ImageCanvas MakeCanvas(int width, int height);
std::uint32_t CanvasBackground(int x, int y);

// What a canvas pixel should hold: the picture's colour (0xRRGGBB) at (x, y) of the picture, or
// nullopt where the background must show through.
using Expectation = std::function<std::optional<std::uint32_t>(int x, int y)>;

// Checks every pixel of a canvas made by MakeCanvas after a picture of the given size was drawn
// at (x0, y0): inside the picture's rectangle against the expectation, outside it against the
// untouched background. Reports the first few wrong pixels.
void ExpectCanvas(const platform::ImageCanvas& canvas, int x0, int y0, int width, int height,
                  const Expectation& expected);

}  // namespace fixtures
