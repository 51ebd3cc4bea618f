#include "Page.h"

#include "DiskPrint.h"
#include "Geometry.h"
#include "Letterpress.h"
#include "Paper.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace picturegen {

namespace {

std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

RgbImage scanPage(const Typefaces& faces) {
    const PrintLayers print = drawPrint(faces);
    const Plane ink = letterpress(print.ink, kSupersample, 0x1e77e4U);
    ColourPlanes paper = makePaper(kScanWidth, kScanHeight, 0xa9e0U);

    // Old printing ink has gone a little brown; it lies on the paper and darkens what is beneath,
    // so stains still tint it faintly.
    const double inkColour[3] = {40.0, 34.0, 31.0};
    Rng noise(0x5ca77e5U);
    RgbImage page(kScanWidth, kScanHeight);
    for (int y = 0; y < kScanHeight; ++y) {
        for (int x = 0; x < kScanWidth; ++x) {
            const double through = 0.075 * print.showThrough.at(x, y);
            const double a = std::clamp(static_cast<double>(ink.at(x, y)), 0.0, 1.0);
            const double base[3] = {paper.red.at(x, y), paper.green.at(x, y), paper.blue.at(x, y)};
            // The sensor's noise is partly common to the three channels and partly their own.
            const double shared = 1.3 * noise.gauss();
            std::uint8_t* px = page.at(x, y);
            for (int c = 0; c < 3; ++c) {
                const double onPaper = base[c] * (1.0 - through * (c == 2 ? 0.9 : 1.0));
                const double tinted = inkColour[c] * (0.75 + 0.25 * base[c] / 231.0);
                px[c] = toByte(onPaper * (1.0 - a) + tinted * a + shared + 1.1 * noise.gauss());
            }
        }
    }
    return page;
}

}  // namespace picturegen
