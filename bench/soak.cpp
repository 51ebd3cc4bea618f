// soak [REPORTS]: drives the real window offscreen with key and drag events, REPORTS position
// reports in all (100,000 by default) across every step, and prints the resident memory after
// the first full turn and after the last report. Exits non-zero if the view is wrong at the end.
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/application/Application.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtBackend.h"
#include "tests/support/Widgets.h"
#include "unit1/Unit1.h"

namespace {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

int VisibleStep() {
    int shown = 0;
    for (int k = 1; k <= 24; ++k) {
        auto* disk = dynamic_cast<TImage*>(Form1->FindComponent("Image" + std::to_string(k)));
        if (disk->Visible())
            shown = shown ? -1 : k;
    }
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::qt::QtApplication qt(argc, argv);
    platform::qt::QtBackend backend;
    const long reports = argc > 1 ? std::atol(argv[1]) : 100000;

    TApplication app;
    Application = &app;
    app.CreateForm(Form1);
    Form1->Show();
    auto* slider = Widget<QSlider>(Form1->TrackBar1);
    long done = 0;
    long afterFirstTurn = 0;
    int runs = 0;
    Form1->TrackBar1->SetOnChange([handler = Form1->TrackBar1->OnChange(), &runs](TObject* s) {
        handler(s);
        ++runs;
    });

    const auto settle = [] { QCoreApplication::processEvents(); };
    while (done < reports) {
        // A round of key reports: to one end and back, one position at a time.
        for (int i = 0; i < 48 && done < reports; ++i, ++done) {
            QTest::keyClick(slider, Qt::Key_Right);
            settle();
        }
        if (!afterFirstTurn)
            afterFirstTurn = ResidentKilobytes();
        for (int i = 0; i < 48 && done < reports; ++i, ++done) {
            QTest::keyClick(slider, Qt::Key_Left);
            settle();
        }
        // A drag of the thumb from one end to the other and back.
        const QPoint handle(slider->width() / 2, slider->height() / 3);
        QTest::keyClick(slider, Qt::Key_Home);
        ++done;
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(8, handle.y()));
        for (int x = 8; x < slider->width() && done < reports; x += 4, ++done) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, handle.y()),
                             slider->mapToGlobal(QPointF(x, handle.y())), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(slider, &move);
            settle();
        }
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, handle.y()));
        ++done;
        QTest::keyClick(slider, Qt::Key_Home);
        QTest::keyClick(slider, Qt::Key_PageUp);  // position 3
        done += 2;
        settle();
    }
    const long atEnd = ResidentKilobytes();
    const int position = Form1->TrackBar1->Position();
    const int step = (position - 1) % 24 + 1;
    const bool right = VisibleStep() == step && Form1->Edit1->Text() == std::to_string(step);
    std::printf(
        "reports %ld (handler runs %d)\nresident after the first turn: %ld KiB\n"
        "resident at the end: %ld KiB\ndifference: %ld KiB\nview at the end: %s\n",
        done, runs, afterFirstTurn, atEnd, atEnd - afterFirstTurn, right ? "right" : "WRONG");
    Application = nullptr;
    return right ? 0 : 1;
}
