#include "tests/support/Reference.h"

#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace reference {

QString PicturesDir() {
    return QStringLiteral(CIPHERDISK_PICTURES_DIR);
}

QImage DecodedScan() {
    static const QImage scan = [] {
        QProcess djpeg;
        djpeg.start("djpeg", {"-dct", "float", "-pnm", PicturesDir() + "/scan.jpg"});
        if (!djpeg.waitForFinished(30000) || djpeg.exitCode() != 0) {
            throw std::runtime_error("djpeg failed (is libjpeg-turbo-progs installed?)");
        }
        QImage image;
        if (!image.loadFromData(djpeg.readAllStandardOutput(), "PPM")) {
            throw std::runtime_error("djpeg's output is not a PPM");
        }
        return image.convertToFormat(QImage::Format_RGB32);
    }();
    return scan;
}

QImage InnerDisk(int k) {
    QImage image(PicturesDir() + QString::asprintf("/disk%02d.bmp", k), "BMP");
    if (image.isNull())
        throw std::runtime_error("cannot read inner disk picture");
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage Composite(int k, QSize size, QPoint scanAt, QPoint diskAt) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(qRgb(222, 198, 141));
    const QImage scan = DecodedScan();
    const QImage disk = InnerDisk(k);
    const auto put = [&out](int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < out.width() && y < out.height())
            out.setPixel(x, y, c);
    };
    for (int y = 0; y < scan.height(); ++y)
        for (int x = 0; x < scan.width(); ++x)
            put(scanAt.x() + x, scanAt.y() + y, scan.pixel(x, y));
    for (int y = 0; y < disk.height(); ++y)
        for (int x = 0; x < disk.width(); ++x) {
            const QRgb c = disk.pixel(x, y) | 0xFF000000u;
            if (c != qRgb(255, 0, 0))
                put(diskAt.x() + x, diskAt.y() + y, c);
        }
    return out;
}

int DifferingPixels(const QImage& a, const QImage& b, const QRect& rect) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += (a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u);
    return n;
}

}  // namespace reference
