#pragma once

#include <array>

namespace picturegen {

struct Point {
    double x;
    double y;
};

// The background scan and the printed figure on it, in scan pixels.
inline constexpr int kScanWidth = 479;
inline constexpr int kScanHeight = 432;

// The printed circles and cell lines are centred here. The inner disk is turned about a point
// 0.4 pixels higher, the middle of picture 1's rectangle, as a disk pinned a little off its
// printed centre would be.
inline constexpr Point kPrintCentre{236.5, 214.9};
inline constexpr Point kDiskCentre{236.5, 214.5};

inline constexpr double kInnerEdgeRadius = 129.6;
inline constexpr double kMiddleLineRadius = 161.3;
inline constexpr double kOuterEdgeRadius = 195.7;
inline constexpr double kCircleLineWidth = 1.9;
inline constexpr double kCellLineWidth = 1.35;

// Letter bands: baseline and cap-height radius of each ring's capitals.
inline constexpr double kInnerLetterBase = 143.6;
inline constexpr double kInnerLetterTop = 156.4;
inline constexpr double kOuterLetterBase = 174.6;
inline constexpr double kOuterLetterTop = 188.4;

inline constexpr int kCells = 24;
inline constexpr double kCellDegrees = 15.0;

// Picture 1 is cut from this rectangle of the decoded scan.
inline constexpr int kCutLeft = 73;
inline constexpr int kCutTop = 53;

// How one inner-disk picture is made: cut and turned from the scan by (step - 1) x 15 degrees
// when base is 0, else a copy of picture base turned clockwise by quarterTurns right angles.
struct PicturePlan {
    int step;
    int width;
    int height;
    Point centre;
    double cutRadius;
    int base;
    int quarterTurns;
};

inline constexpr std::array<PicturePlan, 24> kPictures{{
    {1, 327, 323, {163.5, 161.5}, 163.0, 0, 0},  {2, 326, 323, {162.8, 161.2}, 162.45, 0, 0},
    {3, 323, 322, {161.4, 160.4}, 162.4, 0, 0},  {4, 324, 326, {162.9, 162.4}, 162.5, 0, 0},
    {5, 322, 324, {161.6, 161.2}, 162.4, 0, 0},  {6, 323, 326, {162.3, 162.7}, 162.5, 0, 0},
    {7, 323, 327, {161.5, 163.5}, 163.0, 1, 1},  {8, 322, 325, {161.3, 162.7}, 162.45, 0, 0},
    {9, 322, 323, {161.6, 161.4}, 162.4, 3, 1},  {10, 326, 324, {163.6, 162.9}, 162.5, 4, 1},
    {11, 324, 322, {162.8, 161.6}, 162.4, 5, 1}, {12, 326, 323, {163.3, 162.3}, 162.5, 6, 1},
    {13, 327, 323, {163.5, 161.5}, 163.0, 1, 2}, {14, 326, 323, {163.2, 161.8}, 162.45, 2, 2},
    {15, 323, 322, {161.6, 161.6}, 162.4, 3, 2}, {16, 324, 326, {161.1, 163.6}, 162.5, 4, 2},
    {17, 322, 324, {160.4, 162.8}, 162.4, 5, 2}, {18, 323, 326, {160.7, 163.3}, 162.5, 6, 2},
    {19, 323, 327, {161.5, 163.5}, 163.0, 1, 3}, {20, 323, 326, {161.2, 163.2}, 162.45, 2, 3},
    {21, 322, 323, {160.4, 161.6}, 162.4, 3, 3}, {22, 326, 324, {162.4, 161.1}, 162.5, 4, 3},
    {23, 324, 322, {161.2, 160.4}, 162.4, 5, 3}, {24, 326, 323, {162.7, 160.7}, 162.5, 6, 3},
}};

// Pictures whose BMP rows end in fill bytes of arbitrary value rather than zeros.
inline constexpr std::array<int, 9> kNoisyFillSteps{1, 3, 5, 6, 7, 10, 14, 18, 21};

}  // namespace picturegen
