#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pictureset {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a file of the committed set; empty if it cannot be read.
Bytes readPicture(const std::string& name);

// "diskNN.bmp" for step k.
std::string diskFileName(int step);

std::uint16_t le16(const Bytes& b, std::size_t at);
std::uint32_t le32(const Bytes& b, std::size_t at);
std::uint16_t be16(const Bytes& b, std::size_t at);
std::uint32_t be32(const Bytes& b, std::size_t at);

// A picture of 8-bit RGB pixels, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool empty() const { return width == 0 || height == 0; }
    const std::uint8_t* at(int x, int y) const {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
    std::uint8_t* at(int x, int y) {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
    bool isKey(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    }
};

// The pixels of a 24-bit bottom-up BMP with 54-byte headers; an empty picture if the file is not
// one or is too short for the size its header gives.
Picture decodeBmp24(const Bytes& file);

// The pixels of a JPEG decoded as the program shows them: full size, floating-point inverse DCT,
// smooth upsampling, RGB; an empty picture if libjpeg rejects the file.
Picture decodeJpeg(const Bytes& file);

// One marker segment of a JPEG file; payload excludes the marker and the length field.
struct Segment {
    std::uint8_t marker = 0;
    Bytes payload;
};

struct JpegLayout {
    bool valid = false;
    std::string error;
    std::vector<Segment> segments;       // in file order, SOS included, SOI and EOI not
    std::vector<std::uint8_t> restarts;  // RSTn markers met in the entropy-coded data, in order
    std::size_t eoiEnd = 0;              // offset just after the EOI marker
};

// Walks the marker structure of a JPEG file with bounds checks on every length.
JpegLayout walkJpeg(const Bytes& file);

}  // namespace pictureset
