#pragma once

#include <QImage>
#include <QString>

// Pictures computed independently of the program's own readers, for comparing what the window
// shows: the scan decoded by libjpeg's command-line decoder with the same settings, the bitmaps
// read by Qt's own BMP reader, and the composite of the two drawn by plain pixel loops.
namespace reference {

QString PicturesDir();

// The scan as `djpeg -dct float` decodes it (fancy upsampling is its default).
QImage DecodedScan();
// Inner-disk picture k (1…24) as Qt's BMP reader reads it.
QImage InnerDisk(int k);

// The window's client area from (0, 0) to `size` as it must look at rotation step k: the window
// colour, the scan at `scanAt`, and disk k at `diskAt` with its pure-red pixels left out.
QImage Composite(int k, QSize size, QPoint scanAt, QPoint diskAt);

// The number of pixels in `rect` where the two images differ.
int DifferingPixels(const QImage& a, const QImage& b, const QRect& rect);

}  // namespace reference
