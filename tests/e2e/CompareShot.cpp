// compare_shot SHOT STEP [X Y]
// Compares a screenshot of the program's client area with the composite of rotation step STEP
// computed from the committed pictures, over the picture region above the slider. Prints the
// number of differing pixels; exits 0 only when there are none. X Y give where the client area's
// corner is inside SHOT (0 0 by default).
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "tests/support/Reference.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: compare_shot SHOT STEP [X Y]\n");
        return 2;
    }
    const QImage shot = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
    const int step = std::atoi(argv[2]);
    const int x = argc == 5 ? std::atoi(argv[3]) : 0;
    const int y = argc == 5 ? std::atoi(argv[4]) : 0;
    if (shot.isNull() || step < 1 || step > 24) {
        std::fprintf(stderr, "compare_shot: bad screenshot or step\n");
        return 2;
    }
    const QRect region(0, 0, 528, 480);
    if (!shot.rect().contains(region.translated(x, y))) {
        std::fprintf(stderr, "compare_shot: the screenshot is %dx%d, too small\n", shot.width(),
                     shot.height());
        return 2;
    }
    const QImage client = shot.copy(region.translated(x, y));
    const QImage expected = reference::Composite(step, {528, 480}, {23, 23}, {97, 76});
    const int differing = reference::DifferingPixels(client, expected, region);
    std::printf("%d\n", differing);
    return differing == 0 ? 0 : 1;
}
