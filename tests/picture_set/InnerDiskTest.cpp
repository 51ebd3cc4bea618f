// The 24 inner-disk pictures: BMP headers, sizes, disk centres, the cut and its key colour, and
// how each picture is made from the scan or from another picture.

#include "Measure.h"
#include "SetFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace pictureset {
namespace {

struct Expected {
    int step;
    int width;
    int height;
    Point centre;
    int base;  // 0: made from the scan; else picture base turned by quarterTurns right angles
    int quarterTurns;
};

constexpr std::array<Expected, 24> kTable{{
    {1, 327, 323, {163.5, 161.5}, 0, 0},  {2, 326, 323, {162.8, 161.2}, 0, 0},
    {3, 323, 322, {161.4, 160.4}, 0, 0},  {4, 324, 326, {162.9, 162.4}, 0, 0},
    {5, 322, 324, {161.6, 161.2}, 0, 0},  {6, 323, 326, {162.3, 162.7}, 0, 0},
    {7, 323, 327, {161.5, 163.5}, 1, 1},  {8, 322, 325, {161.3, 162.7}, 0, 0},
    {9, 322, 323, {161.6, 161.4}, 3, 1},  {10, 326, 324, {163.6, 162.9}, 4, 1},
    {11, 324, 322, {162.8, 161.6}, 5, 1}, {12, 326, 323, {163.3, 162.3}, 6, 1},
    {13, 327, 323, {163.5, 161.5}, 1, 2}, {14, 326, 323, {163.2, 161.8}, 2, 2},
    {15, 323, 322, {161.6, 161.6}, 3, 2}, {16, 324, 326, {161.1, 163.6}, 4, 2},
    {17, 322, 324, {160.4, 162.8}, 5, 2}, {18, 323, 326, {160.7, 163.3}, 6, 2},
    {19, 323, 327, {161.5, 163.5}, 1, 3}, {20, 323, 326, {161.2, 163.2}, 2, 3},
    {21, 322, 323, {160.4, 161.6}, 3, 3}, {22, 326, 324, {162.4, 161.1}, 4, 3},
    {23, 324, 322, {161.2, 160.4}, 5, 3}, {24, 326, 323, {162.7, 160.7}, 6, 3},
}};

// Pictures whose row fill bytes are not all zero, so that a reader's indifference to them shows.
constexpr std::array<int, 9> kNoisyFill{1, 3, 5, 6, 7, 10, 14, 18, 21};

// Picture 1 is the scan's rectangle from (73, 53) to (400, 376).
constexpr int kCutLeft = 73;
constexpr int kCutTop = 53;

bool cutAtFullRadius(int step) {
    return (step - 1) % 6 == 0;
}

// The cut's radius: 163 in the unturned picture and its quarter turns, 162.3 to 162.6 elsewhere.
double minRadius(int step) {
    return cutAtFullRadius(step) ? 163.0 : 162.3;
}
double maxRadius(int step) {
    return cutAtFullRadius(step) ? 163.0 : 162.6;
}

struct Loaded {
    Bytes file;
    Picture picture;
};

const Loaded& disk(int step) {
    static const std::array<Loaded, 24> all = [] {
        std::array<Loaded, 24> loaded;
        for (int k = 1; k <= 24; ++k) {
            loaded[k - 1].file = readPicture(diskFileName(k));
            loaded[k - 1].picture = decodeBmp24(loaded[k - 1].file);
        }
        return loaded;
    }();
    return all.at(static_cast<std::size_t>(step - 1));
}

const Picture& scan() {
    static const Picture decoded = decodeJpeg(readPicture("scan.jpg"));
    return decoded;
}

// The centroid of the drawn (non-key) pixels: the cut is a circle, so this is the disk centre.
Point drawnCentroid(const Picture& p) {
    double sx = 0.0;
    double sy = 0.0;
    long n = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (!p.isKey(x, y)) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    }
    return n > 0 ? Point{sx / n, sy / n} : Point{0.0, 0.0};
}

// Nearest and farthest distance from c to the points of pixel (x, y)'s square.
double nearest(int x, int y, Point c) {
    const double dx = std::max({x - c.x, 0.0, c.x - (x + 1)});
    const double dy = std::max({y - c.y, 0.0, c.y - (y + 1)});
    return std::hypot(dx, dy);
}

double farthest(int x, int y, Point c) {
    const double dx = std::max(std::fabs(x - c.x), std::fabs(x + 1 - c.x));
    const double dy = std::max(std::fabs(y - c.y), std::fabs(y + 1 - c.y));
    return std::hypot(dx, dy);
}

// Names the step when a case fails, instead of dumping the table row's bytes.
void PrintTo(const Expected& e, std::ostream* out) {
    *out << "step " << e.step;
}

class InnerDisk : public testing::TestWithParam<Expected> {
protected:
    const Loaded& loaded() const { return disk(GetParam().step); }
    const Picture& picture() const { return loaded().picture; }
};

std::string stepName(const testing::TestParamInfo<Expected>& info) {
    return "step" + std::to_string(info.param.step);
}

TEST_P(InnerDisk, HasThePlainBmpHeaders) {
    const Expected& e = GetParam();
    const Bytes& f = loaded().file;
    ASSERT_GE(f.size(), 54u) << diskFileName(e.step) << " is missing or short";
    const std::uint32_t rowBytes = 4 * ((3 * e.width + 3) / 4);
    const std::uint32_t imageBytes = rowBytes * e.height;
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(le32(f, 2), 54 + imageBytes) << "file length field";
    EXPECT_EQ(f.size(), 54 + imageBytes) << "actual file length";
    EXPECT_EQ(le16(f, 6), 0);
    EXPECT_EQ(le16(f, 8), 0);
    EXPECT_EQ(le32(f, 10), 54u) << "pixel data offset";
    EXPECT_EQ(le32(f, 14), 40u) << "information header size";
    EXPECT_EQ(le32(f, 18), static_cast<std::uint32_t>(e.width));
    EXPECT_EQ(le32(f, 22), static_cast<std::uint32_t>(e.height)) << "height must be positive";
    EXPECT_EQ(le16(f, 26), 1) << "planes";
    EXPECT_EQ(le16(f, 28), 24) << "bits per pixel";
    EXPECT_EQ(le32(f, 30), 0u) << "compression";
    EXPECT_EQ(le32(f, 34), imageBytes) << "image size";
    EXPECT_EQ(le32(f, 38), 2834u);
    EXPECT_EQ(le32(f, 42), 2834u);
    EXPECT_EQ(le32(f, 46), 0u) << "colours used";
    EXPECT_EQ(le32(f, 50), 0u) << "important colours";
}

TEST_P(InnerDisk, FillBytesAreArbitraryWhereListed) {
    const Expected& e = GetParam();
    const Bytes& f = loaded().file;
    const std::size_t rowBytes = 4 * ((3 * static_cast<std::size_t>(e.width) + 3) / 4);
    ASSERT_EQ(f.size(), 54 + rowBytes * e.height);
    long nonZero = 0;
    for (int y = 0; y < e.height; ++y) {
        for (std::size_t i = 3 * static_cast<std::size_t>(e.width); i < rowBytes; ++i) {
            nonZero += f[54 + rowBytes * y + i] != 0 ? 1 : 0;
        }
    }
    if (std::find(kNoisyFill.begin(), kNoisyFill.end(), e.step) != kNoisyFill.end()) {
        EXPECT_GT(nonZero, e.height / 2) << "fill bytes should not be zeros in this picture";
    }
}

TEST_P(InnerDisk, HasItsSizeAndDiskCentre) {
    const Expected& e = GetParam();
    ASSERT_FALSE(picture().empty()) << diskFileName(e.step) << " does not decode";
    EXPECT_EQ(picture().width, e.width);
    EXPECT_EQ(picture().height, e.height);
    const Point c = drawnCentroid(picture());
    EXPECT_NEAR(c.x, e.centre.x, 0.5);
    EXPECT_NEAR(c.y, e.centre.y, 0.5);
}

TEST_P(InnerDisk, IsCutAlongItsCircleOnAPureRedSurround) {
    const Expected& e = GetParam();
    const Picture& p = picture();
    ASSERT_FALSE(p.empty());
    EXPECT_TRUE(p.isKey(0, 0));
    EXPECT_TRUE(p.isKey(p.width - 1, 0));
    EXPECT_TRUE(p.isKey(0, p.height - 1));
    EXPECT_TRUE(p.isKey(p.width - 1, p.height - 1));

    // Measured about the measured centre, the key colour starts where the circle ends: no key
    // pixel reaches into the disk of the smallest allowed radius, and every drawn pixel touches
    // the disk of the largest. The tolerance covers the centre's measurement and pixels that the
    // circle grazes by a sliver too thin to change their colour.
    const Point c = drawnCentroid(p);
    constexpr double kTolerance = 0.2;
    int keyInside = 0;
    int drawnOutside = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.isKey(x, y)) {
                keyInside += nearest(x, y, c) < minRadius(e.step) - kTolerance ? 1 : 0;
            } else {
                drawnOutside += nearest(x, y, c) > maxRadius(e.step) + kTolerance ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(keyInside, 0) << "key-coloured pixels inside the cut";
    EXPECT_EQ(drawnOutside, 0) << "drawn pixels outside the cut";

    int unreached = 0;
    EXPECT_TRUE(keyReachesBorder(p, &unreached))
        << unreached << " key pixels are not connected to the border";
}

TEST_P(InnerDisk, HasAThinReddishRim) {
    const Picture& p = picture();
    ASSERT_FALSE(p.empty());
    int touching = 0;
    int tinted = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.isKey(x, y)) {
                continue;
            }
            const bool nextToKey =
                (x > 0 && p.isKey(x - 1, y)) || (x + 1 < p.width && p.isKey(x + 1, y)) ||
                (y > 0 && p.isKey(x, y - 1)) || (y + 1 < p.height && p.isKey(x, y + 1));
            if (!nextToKey) {
                continue;
            }
            ++touching;
            const std::uint8_t* q = p.at(x, y);
            tinted += (q[0] - q[1] >= 60 && q[0] - q[2] >= 60) ? 1 : 0;
        }
    }
    EXPECT_GT(touching, 600);
    EXPECT_GE(tinted, 200) << "of " << touching << " pixels touching the surround";
}

TEST_P(InnerDisk, ShowsThePrintedLineBetweenTheRingsInsideTheCut) {
    // Along nearly every ray the line between the rings is found, dark, inside the cut.
    const Expected& e = GetParam();
    const Picture& p = picture();
    ASSERT_FALSE(p.empty());
    const InkMap ink(p);
    int found = 0;
    for (int k = 0; k < 720; ++k) {
        double darkest = 0.0;
        for (double r = 158.5; r <= minRadius(e.step) - 0.6; r += 0.1) {
            darkest = std::max(darkest, ink.sample(onRay(e.centre, k * 0.5, r)));
        }
        found += darkest > 0.5 ? 1 : 0;
    }
    EXPECT_GE(found, 680) << "of 720 rays";
}

TEST_P(InnerDisk, IsMadeAsListed) {
    const Expected& e = GetParam();
    const Picture& p = picture();
    ASSERT_FALSE(p.empty());
    if (e.base != 0) {
        const Picture& base = disk(e.base).picture;
        ASSERT_FALSE(base.empty());
        const Picture turned = turnQuarter(base, e.quarterTurns);
        ASSERT_EQ(turned.width, p.width);
        ASSERT_EQ(turned.height, p.height);
        EXPECT_TRUE(turned.rgb == p.rgb) << "not picture " << e.base << " turned by "
                                         << e.quarterTurns * 90 << " degrees pixel for pixel";
    } else if (e.step != 1) {
        // Resampled: picture 1 turned by the step's angle, within the noise of two resamplings.
        const Picture& first = disk(1).picture;
        ASSERT_FALSE(first.empty());
        const double degrees = (e.step - 1) * 15.0;
        const double difference =
            turnedDifference(p, e.centre, first, kTable[0].centre, degrees, 150.0);
        EXPECT_LT(difference, 4.0) << "not picture 1 turned by " << degrees << " degrees";
        const double oneCellOff =
            turnedDifference(p, e.centre, first, kTable[0].centre, degrees + 15.0, 150.0);
        EXPECT_GT(oneCellOff, 2.0 * difference);
    }
}

INSTANTIATE_TEST_SUITE_P(AllSteps, InnerDisk, testing::ValuesIn(kTable), stepName);

TEST(FirstInnerDisk, IsTheScanInsideItsCutAndBlendsWithRedOnIt) {
    const Picture& p = disk(1).picture;
    ASSERT_FALSE(p.empty());
    ASSERT_FALSE(scan().empty());
    ASSERT_EQ(p.width, 327);
    ASSERT_EQ(p.height, 323);
    const Point c = kTable[0].centre;
    int inside = 0;
    int differing = 0;
    int rim = 0;
    int offBlend = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* q = p.at(x, y);
            const std::uint8_t* s = scan().at(kCutLeft + x, kCutTop + y);
            if (farthest(x, y, c) <= 163.0) {
                ++inside;
                const bool nudgedKey =
                    s[0] == 255 && s[1] == 0 && s[2] == 0 && q[0] == 254 && q[1] == 0 && q[2] == 0;
                differing += (std::equal(q, q + 3, s) || nudgedKey) ? 0 : 1;
            } else if (!p.isKey(x, y)) {
                // On the cut: some share a of the scan's colour and 1 - a of pure red.
                ++rim;
                const double a = s[1] + s[2] > 0 ? double(q[1] + q[2]) / (s[1] + s[2]) : 1.0;
                const double expect[3] = {a * s[0] + (1 - a) * 255.0, a * s[1], a * s[2]};
                bool close = a <= 1.0 + 1e-9;
                for (int ch = 0; ch < 3; ++ch) {
                    close = close && std::fabs(expect[ch] - q[ch]) <= 2.5;
                }
                offBlend += close ? 0 : 1;
            }
        }
    }
    EXPECT_GT(inside, 82000);
    EXPECT_EQ(differing, 0) << "pixels inside the cut that differ from the scan";
    EXPECT_GT(rim, 600);
    EXPECT_EQ(offBlend, 0) << "rim pixels that are not a blend of the scan and red";
}

}  // namespace
}  // namespace pictureset
