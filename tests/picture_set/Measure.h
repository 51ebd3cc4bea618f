#pragma once

#include "SetFiles.h"

#include <vector>

namespace pictureset {

struct Point {
    double x;
    double y;
};

// Angles are in degrees, clockwise from straight up, as the disk is read.
Point onRay(Point centre, double degrees, double radius);

// How dark the print is at each pixel, from 0 (paper) to 1 (full ink). It is taken from the
// brightest of the three channels, so that brownish stains count as paper and the pure-red
// surround of an inner-disk picture counts as no ink at all.
class InkMap {
public:
    explicit InkMap(const Picture& picture);

    int width() const { return width_; }
    int height() const { return height_; }
    float at(int x, int y) const { return ink_[static_cast<std::size_t>(y) * width_ + x]; }
    // Bilinear, at a continuous position (pixel centres at half-integers); 0 outside.
    double sample(double x, double y) const;
    double sample(Point p) const { return sample(p.x, p.y); }

private:
    int width_;
    int height_;
    std::vector<float> ink_;
};

struct Circle {
    Point centre;
    double radius;
    double rms;  // root-mean-square distance of the fitted points from the circle
    int points;
};

// Finds a printed circle line near `radius` about `guess`: along rays every half degree, except
// within `skip` degrees of the given angles, the ink-weighted mean radius within +-3 pixels is
// one point of the line; a least-squares circle through the points is the result.
Circle fitPrintedCircle(const InkMap& ink, Point guess, double radius,
                        const std::vector<double>& skipAngles, double skip);

// Mean ink over angle at each radius from r0 to r1 in steps of `step`, leaving out angles within
// `skip` degrees of skipAngles.
std::vector<double> radialProfile(const InkMap& ink, Point centre, double r0, double r1,
                                  double step, const std::vector<double>& skipAngles, double skip);

struct CellLines {
    double phase = 0.0;               // angle of the first line, in [0, 15)
    std::vector<double> angles;       // the 24 lines found, near phase + 15 n
    std::vector<double> peakInk;      // ink on each line
    std::vector<double> cellMiddles;  // ink halfway between each line and the next
};

// Finds the 24 radial cell lines crossing the band r0..r1 from the angular profile of ink.
CellLines findCellLines(const InkMap& ink, Point centre, double r0, double r1);

// The smallest difference between two angles modulo `period`.
double angleDistance(double a, double b, double period);

// Turns a picture clockwise by quarterTurns right angles, pixel for pixel.
Picture turnQuarter(const Picture& picture, int quarterTurns);

// Mean absolute channel difference inside radius `radius` about `centre` between `picture` and
// `source` turned clockwise by `degrees` about `sourceCentre` (bilinear resampling).
double turnedDifference(const Picture& picture, Point centre, const Picture& source,
                        Point sourceCentre, double degrees, double radius);

// Whether every key pixel is reached from the picture's border through 4-connected key pixels.
bool keyReachesBorder(const Picture& picture, int* unreached);

}  // namespace pictureset
