/*
 * Builds a BMP file in memory: the two headers first, then the pixel rows from the bottom up. All
 * sizes are worked out beforehand, because the headers state them ahead of the pixels.
 */
#include "BmpWriter.h"

#include "Random.h"

namespace picturegen {

namespace {

// The format stores numbers low byte first, whatever the machine's own order; put32() keeps to
// this by writing the low half first.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffffU);
    put16(out, v >> 16);
}

// 72 dots per inch in pixels per metre, rounded as the format's writers do.
constexpr std::uint32_t kPixelsPerMetre = 2834;

}  // namespace

std::vector<std::uint8_t> encodeBmp(const RgbImage& picture, bool noisyFill,
                                    std::uint32_t fillSeed) {
    const auto width = static_cast<std::uint32_t>(picture.width);
    const auto height = static_cast<std::uint32_t>(picture.height);
    // Rounds the row up to a multiple of four: a width of 5 needs 15 bytes and gets 4 * (18 / 4) =
    // 16, while a width of 4 stays at 12.
    const std::uint32_t rowBytes = 4 * ((3 * width + 3) / 4);
    const std::uint32_t imageBytes = rowBytes * height;
    constexpr std::uint32_t kHeaders = 14 + 40;

    std::vector<std::uint8_t> out;
    out.reserve(kHeaders + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, kHeaders + imageBytes);
    put16(out, 0);
    put16(out, 0);
    put32(out, kHeaders);

    put32(out, 40);
    put32(out, width);
    put32(out, height);  // positive: the bottom row comes first
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, kPixelsPerMetre);
    put32(out, kPixelsPerMetre);
    put32(out, 0);
    put32(out, 0);

    Rng fill(fillSeed);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.at(x, y);
            // The channels go out in reverse, as BMP puts blue first.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        for (std::uint32_t i = 3 * width; i < rowBytes; ++i) {
            // The generator advances only for noisy filler and runs on from row to row.
            out.push_back(noisyFill ? static_cast<std::uint8_t>(fill.next() >> 24) : 0);
        }
    }
    return out;
}

}  // namespace picturegen
