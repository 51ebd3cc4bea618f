// make_pictures OUTPUT_DIR
//
// Draws the printed cipher-disk page, compresses it as the background scan, and cuts the 24
// inner-disk pictures and the icons out of the scan as the program will decode it. Every run
// writes the same bytes.

#include "BmpWriter.h"
#include "Geometry.h"
#include "Icons.h"
#include "JpegCodec.h"
#include "Page.h"
#include "Turning.h"
#include "Typefaces.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

using namespace picturegen;

void writeFile(const QDir& dir, const QString& name, const std::vector<std::uint8_t>& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.flush()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

void makeSet(const QDir& dir) {
    const Typefaces faces = Typefaces::load();

    const std::vector<std::uint8_t> jpeg = encodeScan(scanPage(faces));
    writeFile(dir, QStringLiteral("scan.jpg"), jpeg);
    // Everything else is made from the scan as the program will see it, compression and all.
    const RgbImage scan = decodeScan(jpeg);

    std::array<RgbImage, kPictures.size() + 1> pictures;
    for (const PicturePlan& plan : kPictures) {
        RgbImage& picture = pictures[plan.step];
        picture = plan.base == 0 ? cutInnerDisk(scan, plan)
                                 : quarterTurn(pictures[plan.base], plan.quarterTurns);
        if (picture.width != plan.width || picture.height != plan.height) {
            throw std::logic_error("picture " + std::to_string(plan.step) +
                                   " does not come out at its listed size");
        }
        const bool noisy = std::find(kNoisyFillSteps.begin(), kNoisyFillSteps.end(), plan.step) !=
                           kNoisyFillSteps.end();
        writeFile(dir, QStringLiteral("disk%1.bmp").arg(plan.step, 2, 10, QLatin1Char('0')),
                  encodeBmp(picture, noisy, 0xf111U + static_cast<std::uint32_t>(plan.step)));
    }

    for (const int size : {32, 48, 64, 128, 256}) {
        const QString name = QStringLiteral("icon-%1.png").arg(size);
        if (!makeIcon(scan, size).save(dir.filePath(name), "PNG")) {
            throw std::runtime_error("cannot write " + dir.filePath(name).toStdString());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_DIR\n");
        return 2;
    }
    // Text is drawn with Qt's font engine, which needs a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);

    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "make_pictures: the output directory %s does not exist\n", argv[1]);
        return 1;
    }
    try {
        makeSet(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
