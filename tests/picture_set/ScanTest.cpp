// The background scan: its JPEG structure, and the printed figure's geometry measured on the
// decoded pixels.

#include "Measure.h"
#include "SetFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace pictureset {
namespace {

// The frame header and the decoder's output are both held to this size. At 16 pixels per MCU the
// height fills exactly 27 rows, while the width needs 30 columns (480 pixels), one pixel more than
// the picture has.
constexpr int kWidth = 479;
constexpr int kHeight = 432;
// Continuous coordinates, with pixel centres at half-integers. The circle fits start from this
// point and the other measurements use it unchanged, so HasThreeConcentricCircleLines holds it to
// within half a pixel of the fitted centre on each axis.
constexpr Point kMiddleLineCentre{236.5, 214.9};
// Radii in pixels from the common centre. The fitted circles may differ from them by at most 1,
// and the ring, letter and paper limits further down are offsets from them.
constexpr double kInnerEdge = 129.6;
constexpr double kMiddleLine = 161.3;
constexpr double kOuterEdge = 195.7;

const Bytes& scanFile() {
    static const Bytes file = readPicture("scan.jpg");
    return file;
}

// Walked once and kept for the whole run, so the Segment pointers handed out by segments() stay
// valid in every test.
const JpegLayout& layout() {
    static const JpegLayout walked = walkJpeg(scanFile());
    return walked;
}

// Pointers into layout(), in file order. The result is empty when the marker does not occur, so
// callers check the size before they index it.
std::vector<const Segment*> segments(std::uint8_t marker) {
    std::vector<const Segment*> found;
    for (const Segment& s : layout().segments) {
        if (s.marker == marker) {
            found.push_back(&s);
        }
    }
    return found;
}

// A failed decode gives an empty picture, not an error. Each measuring test therefore asserts that
// it is not empty before it touches scanInk(), whose pixel access has no bounds check.
const Picture& scan() {
    static const Picture decoded = decodeJpeg(scanFile());
    return decoded;
}

const InkMap& scanInk() {
    static const InkMap ink(scan());
    return ink;
}

TEST(ScanFile, IsAWellFormedJpegWithNothingAfterEoi) {
    ASSERT_FALSE(scanFile().empty()) << "pictures/scan.jpg is missing";
    ASSERT_TRUE(layout().valid) << layout().error;
    // walkJpeg stops at the first EOI and still reports a valid file when bytes follow it, so only
    // this comparison notices trailing data.
    EXPECT_EQ(layout().eoiEnd, scanFile().size());
}

TEST(ScanFile, OpensWithJfif102At72DotsPerInch) {
    ASSERT_TRUE(layout().valid) << layout().error;
    ASSERT_FALSE(layout().segments.empty());
    const Segment& app0 = layout().segments.front();
    ASSERT_EQ(app0.marker, 0xe0) << "the first segment after SOI must be APP0";
    // Five identifier bytes, two of version, one of unit, four of density and two of thumbnail
    // size make 14.
    ASSERT_EQ(app0.payload.size(), 14u);
    // The identifier includes its terminating zero. The explicit length 5 keeps that zero in the
    // expected string, which would otherwise end after four characters and never match.
    EXPECT_EQ(std::string(app0.payload.begin(), app0.payload.begin() + 5),
              std::string("JFIF\0", 5));
    EXPECT_EQ(app0.payload[5], 1);  // major version
    EXPECT_EQ(app0.payload[6], 2);  // minor version
    EXPECT_EQ(app0.payload[7], 1);  // density in dots per inch
    EXPECT_EQ(be16(app0.payload, 8), 72);
    EXPECT_EQ(be16(app0.payload, 10), 72);
    EXPECT_EQ(app0.payload[12], 0);  // no thumbnail
    EXPECT_EQ(app0.payload[13], 0);
}

TEST(ScanFile, IsBaselineFourTwoZeroAt479By432) {
    ASSERT_TRUE(layout().valid) << layout().error;
    for (const Segment& s : layout().segments) {
        // Markers c0 to cf are frame headers except for c4 (Huffman tables), c8 (reserved) and cc
        // (arithmetic conditioning). A progressive file, for example, would show up here as c2.
        const bool frame = s.marker >= 0xc0 && s.marker <= 0xcf && s.marker != 0xc4 &&
                           s.marker != 0xc8 && s.marker != 0xcc;
        if (frame) {
            EXPECT_EQ(s.marker, 0xc0) << "only a baseline frame header is allowed";
        }
    }
    const auto sof = segments(0xc0);
    ASSERT_EQ(sof.size(), 1u);
    const Bytes& p = sof[0]->payload;
    // Six fixed bytes and three for each of the three components.
    ASSERT_EQ(p.size(), 15u);
    EXPECT_EQ(p[0], 8);
    EXPECT_EQ(be16(p, 1), kHeight);
    EXPECT_EQ(be16(p, 3), kWidth);
    ASSERT_EQ(p[5], 3);
    // Y 2 x 2 on table 0, Cb and Cr 1 x 1 on table 1.
    const std::uint8_t sampling[3] = {0x22, 0x11, 0x11};
    const std::uint8_t table[3] = {0, 1, 1};
    for (int c = 0; c < 3; ++c) {
        // Each component entry holds an id, the sampling factors and the table number. For Cb (c =
        // 1) the entry starts at 9, so the sampling is byte 10 and the table byte 11.
        EXPECT_EQ(p[6 + 3 * c + 1], sampling[c]) << "component " << c;
        EXPECT_EQ(p[6 + 3 * c + 2], table[c]) << "component " << c;
    }
}

TEST(ScanFile, HasTwoFineEightBitQuantisationTables) {
    ASSERT_TRUE(layout().valid) << layout().error;
    std::map<int, std::vector<int>> tables;
    // One segment may carry several tables back to back, so the payload is walked in steps of 65
    // bytes: one for precision and id, then 64 values.
    for (const Segment* s : segments(0xdb)) {
        std::size_t pos = 0;
        while (pos < s->payload.size()) {
            const int precision = s->payload[pos] >> 4;
            const int id = s->payload[pos] & 15;
            ASSERT_EQ(precision, 0) << "table " << id << " is not 8-bit";
            // Must come before the copy below, which would otherwise read past the payload of a
            // truncated table.
            ASSERT_LE(pos + 65, s->payload.size());
            EXPECT_EQ(tables.count(id), 0u) << "table " << id << " defined twice";
            tables[id].assign(s->payload.begin() + static_cast<long>(pos + 1),
                              s->payload.begin() + static_cast<long>(pos + 65));
            pos += 65;
        }
    }
    ASSERT_EQ(tables.size(), 2u);
    for (const auto& [id, values] : tables) {
        EXPECT_TRUE(id == 0 || id == 1) << "table " << id;
        // The values are stored in zigzag order, which makes no difference to the smallest and
        // largest.
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        EXPECT_GE(*lo, 6) << "table " << id;
        EXPECT_LE(*hi, 17) << "table " << id;
    }
}

TEST(ScanFile, RestartsOncePerMcuRow) {
    ASSERT_TRUE(layout().valid) << layout().error;
    const auto dri = segments(0xdd);
    ASSERT_EQ(dri.size(), 1u);
    ASSERT_EQ(dri[0]->payload.size(), 2u);
    // 30 MCUs of 16 x 16 make one row of the 479-pixel-wide picture; 27 rows, 26 restarts.
    EXPECT_EQ(be16(dri[0]->payload, 0), 30);
    ASSERT_EQ(layout().restarts.size(), 26u);
    for (std::size_t i = 0; i < layout().restarts.size(); ++i) {
        // Restart numbers cycle through 0 to 7, so the ninth marker is 0 again and the last one (i
        // = 25) is 1.
        EXPECT_EQ(layout().restarts[i], i % 8) << "restart marker " << i << " out of order";
    }
}

TEST(ScanFile, UsesFourOptimisedHuffmanTables) {
    ASSERT_TRUE(layout().valid) << layout().error;
    // The example tables of the JPEG standard's annex K: code counts per length.
    const std::map<std::pair<int, int>, std::vector<int>> standardCounts = {
        {{0, 0}, {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 1}, {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
        {{1, 0}, {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d}},
        {{1, 1}, {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77}},
    };
    // Keyed by table class (0 for DC, 1 for AC) and table id, the two halves of the byte that
    // opens each table.
    std::map<std::pair<int, int>, std::vector<int>> counts;
    std::map<std::pair<int, int>, int> symbols;
    for (const Segment* s : segments(0xc4)) {
        std::size_t pos = 0;
        while (pos < s->payload.size()) {
            ASSERT_LE(pos + 17, s->payload.size());
            const std::pair<int, int> key{s->payload[pos] >> 4, s->payload[pos] & 15};
            std::vector<int> c(s->payload.begin() + static_cast<long>(pos + 1),
                               s->payload.begin() + static_cast<long>(pos + 17));
            // The 16 counts say how many codes have each length, so their sum is the number of
            // symbol bytes that follow. The first standard table sums to 12 and would take 17 + 12
            // = 29 bytes.
            const int n = std::accumulate(c.begin(), c.end(), 0);
            ASSERT_LE(pos + 17 + n, s->payload.size());
            EXPECT_EQ(counts.count(key), 0u) << "table defined twice";
            counts[key] = c;
            symbols[key] = n;
            pos += 17 + static_cast<std::size_t>(n);
        }
    }
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [key, standard] : standardCounts) {
        ASSERT_EQ(counts.count(key), 1u) << "class " << key.first << " table " << key.second;
        // Comparing the counts alone is enough: a table whose counts differ cannot be the standard
        // one, whatever its symbols are.
        EXPECT_NE(counts[key], standard) << "class " << key.first << " table " << key.second
                                         << " is the standard's example table";
        EXPECT_GT(symbols[key], 0);
    }
}

TEST(ScanFile, HasOneInterleavedSequentialScan) {
    ASSERT_TRUE(layout().valid) << layout().error;
    const auto sos = segments(0xda);
    ASSERT_EQ(sos.size(), 1u);
    const Bytes& p = sos[0]->payload;
    // One byte for the component count, two for each of three components, and three for the
    // spectral and approximation settings.
    ASSERT_EQ(p.size(), 10u);
    ASSERT_EQ(p[0], 3);
    // The high half selects the DC table and the low half the AC table, so Y uses the pair with id
    // 0 and both chroma components the pair with id 1.
    const std::uint8_t tables[3] = {0x00, 0x11, 0x11};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(p[1 + 2 * c + 1], tables[c]) << "component " << c;
    }
    EXPECT_EQ(p[7], 0);   // spectral start
    EXPECT_EQ(p[8], 63);  // spectral end
    EXPECT_EQ(p[9], 0);   // no successive approximation
}

TEST(ScanPrint, DecodesAt479By432) {
    ASSERT_FALSE(scan().empty()) << "libjpeg could not decode pictures/scan.jpg";
    EXPECT_EQ(scan().width, kWidth);
    EXPECT_EQ(scan().height, kHeight);
}

// The cell lines are found first: the circle fits leave out the angles where a cell line meets
// a circle.
std::vector<double> cellLineAngles() {
    // This band lies between the inner circle line and the letters, which start at radius 143, so
    // radial lines dominate its angular profile. The angles returned are the even 15-degree grid
    // from the measured phase, not the 24 individually found lines. With a phase below 15 they all
    // stay below 360.
    const CellLines inner = findCellLines(scanInk(), kMiddleLineCentre, 132.5, 140.5);
    std::vector<double> angles;
    for (int n = 0; n < 24; ++n) {
        angles.push_back(inner.phase + 15.0 * n);
    }
    return angles;
}

TEST(ScanPrint, HasThreeConcentricCircleLines) {
    ASSERT_FALSE(scan().empty());
    const std::vector<double> skip = cellLineAngles();
    struct Case {
        const char* name;
        double radius;
    };
    const Case cases[] = {
        {"inner edge of the inner ring", kInnerEdge},
        {"line between the rings", kMiddleLine},
        {"outer edge of the outer ring", kOuterEdge},
    };
    std::vector<Circle> found;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Circle circle = fitPrintedCircle(scanInk(), kMiddleLineCentre, c.radius, skip, 2.0);
        // Rays every half degree make 720, and skipping 2 degrees either side of 24 lines removes
        // about eight or nine at each. Roughly 504 to 528 remain, so the limit tolerates only
        // small gaps.
        ASSERT_GT(circle.points, 500) << "the line is missing along much of its length";
        EXPECT_NEAR(circle.radius, c.radius, 1.0);
        EXPECT_LT(circle.rms, 0.5) << "the line is not a circle";
        // About 2 pixels wide: the width at half the peak of the ring's mean ink profile.
        const std::vector<double> profile = radialProfile(
            scanInk(), circle.centre, circle.radius - 4.0, circle.radius + 4.0, 0.1, skip, 2.0);
        const double peak = *std::max_element(profile.begin(), profile.end());
        const auto above = std::count_if(profile.begin(), profile.end(),
                                         [&](double v) { return v >= peak / 2.0; });
        EXPECT_GT(peak, 0.5) << "the line is faint";
        // Each sample stands for 0.1 pixel, so 20 samples at or above half the peak mean a width
        // of 2.0. Widths from about 1.2 to 2.8 pass.
        EXPECT_NEAR(above * 0.1, 2.0, 0.8) << "line width";
        found.push_back(circle);
    }
    ASSERT_EQ(found.size(), 3u);
    EXPECT_NEAR(found[1].centre.x, kMiddleLineCentre.x, 0.5);
    EXPECT_NEAR(found[1].centre.y, kMiddleLineCentre.y, 0.5);
    for (const Circle& c : {found[0], found[2]}) {
        EXPECT_LT(std::hypot(c.centre.x - found[1].centre.x, c.centre.y - found[1].centre.y), 1.0)
            << "circle of radius " << c.radius << " is not concentric";
    }
    // The whole disk lies on the page with paper around it.
    const Circle& outer = found[2];
    // The top margin is the tightest: with the nominal values, 214.9 - 195.7 leaves 19.2 pixels.
    EXPECT_GT(outer.centre.x - outer.radius, 10.0);
    EXPECT_GT(outer.centre.y - outer.radius, 10.0);
    EXPECT_LT(outer.centre.x + outer.radius, kWidth - 10.0);
    EXPECT_LT(outer.centre.y + outer.radius, kHeight - 10.0);
}

TEST(ScanPrint, BothRingsHave24CellsOf15DegreesInLine) {
    ASSERT_FALSE(scan().empty());
    struct Band {
        const char* name;
        double r0;
        double r1;
    };
    // The parts of each ring between its circle lines and its letters.
    const Band bands[] = {{"inner ring", 132.5, 140.5}, {"outer ring", 164.5, 171.5}};
    std::vector<double> phases;
    for (const Band& band : bands) {
        SCOPED_TRACE(band.name);
        const CellLines lines = findCellLines(scanInk(), kMiddleLineCentre, band.r0, band.r1);
        for (int n = 0; n < 24; ++n) {
            SCOPED_TRACE("line " + std::to_string(n));
            // Compared modulo a full turn, so that a line found at 359.8 counts as 0.3 away from
            // one expected at 0.1.
            EXPECT_LT(angleDistance(lines.angles[n], lines.phase + 15.0 * n, 360.0), 1.0);
            EXPECT_GT(lines.peakInk[n], 0.25);
            // A cell holds no print this close to its middle outside the letter band; a spot of
            // foxing may lie there.
            EXPECT_LT(lines.cellMiddles[n], 0.3 * lines.peakInk[n]) << "print between the lines";
        }
        phases.push_back(lines.phase);
    }
    // Phases are only defined modulo one cell. Values of 14.8 and 0.1 are 0.3 apart, not 14.7.
    EXPECT_LT(angleDistance(phases[0], phases[1], 15.0), 2.0)
        << "the cell lines of the two rings are not in line";
}

TEST(ScanPrint, LettersLieInTheirBandsInEveryCell) {
    ASSERT_FALSE(scan().empty());
    const std::vector<double> lines = cellLineAngles();
    struct Ring {
        const char* name;
        double inside;  // just outside the ring's inner circle line
        double outside;
        double bandLo;
        double bandHi;
    };
    // The 2.5-pixel insets keep the circle lines' own ink out of the sums; the inner ring is
    // measured from 132.1 to 158.8.
    const Ring rings[] = {
        {"inner ring", kInnerEdge + 2.5, kMiddleLine - 2.5, 143.0, 157.0},
        {"outer ring", kMiddleLine + 2.5, kOuterEdge - 2.5, 174.0, 189.0},
    };
    for (const Ring& ring : rings) {
        SCOPED_TRACE(ring.name);
        // Ink of the ring away from its cell lines, by radius: nearly all of it in the band.
        const std::vector<double> profile =
            radialProfile(scanInk(), kMiddleLineCentre, ring.inside, ring.outside, 0.5, lines, 2.5);
        double inBand = 0.0;
        double outOfBand = 0.0;
        for (std::size_t i = 0; i < profile.size(); ++i) {
            // Recovers the radius from the index, so the 0.5 here must match the step passed to
            // radialProfile.
            const double r = ring.inside + 0.5 * i;
            (r >= ring.bandLo - 0.5 && r <= ring.bandHi + 0.5 ? inBand : outOfBand) += profile[i];
        }
        EXPECT_GT(inBand, 0.5);
        EXPECT_LT(outOfBand, 0.03 * inBand) << "print outside the letter band";

        // Every cell holds print in its band.
        for (int n = 0; n < 24; ++n) {
            // Leaving 2.5 degrees clear of both cell lines gives about 41 angles, times 29 radii
            // in the inner band, or some 1190 samples. A sum of 60 is then a mean ink of about 5
            // percent.
            double ink = 0.0;
            for (double a = lines[n] + 2.5; a <= lines[n] + 12.5; a += 0.25) {
                for (double r = ring.bandLo; r <= ring.bandHi; r += 0.5) {
                    ink += scanInk().sample(onRay(kMiddleLineCentre, a, r));
                }
            }
            EXPECT_GT(ink, 60.0) << "cell after line " << n << " is empty";
        }
    }
}

TEST(ScanPrint, PaperSurroundsTheDisk) {
    ASSERT_FALSE(scan().empty());
    long ring = 0;
    long inked = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double r =
                std::hypot(x + 0.5 - kMiddleLineCentre.x, y + 0.5 - kMiddleLineCentre.y);
            // Starting 3.5 pixels beyond the edge clears the width of the outer line. The annulus
            // runs from 199.2 to 215.7 and covers about 21,500 pixels, slightly clipped at the top
            // of the page.
            if (r > kOuterEdge + 3.5 && r < kOuterEdge + 20.0) {
                ++ring;
                inked += scanInk().at(x, y) > 0.3 ? 1 : 0;
            }
        }
    }
    ASSERT_GT(ring, 10000);
    // Allows about one pixel in 500 for specks; the assertion above ensures that the integer
    // division leaves a limit of at least 20.
    EXPECT_LT(inked, ring / 500) << "print just outside the disk";
}

}  // namespace
}  // namespace pictureset
