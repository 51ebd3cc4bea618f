// The window's costs, each beside its floor measured in the same run:
//  - building the whole window from its stored layout, against the same layout without pictures;
//  - one position report of the slider through the change handler and the repaint of the area it
//    marks, against the plainest drawing of the same scan rectangle and inner-disk picture into an
//    image. The heap allocations of a step are counted once every picture has been shown.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QSlider>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

#include "LayoutText.h"
#include "platform/application/Application.h"
#include "platform/core/Resources.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtBackend.h"
#include "tests/support/Widgets.h"
#include "unit1/Unit1.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The stored layout with every picture left out: the same window, controls and settings.
std::vector<std::uint8_t> LayoutWithoutPictures() {
    std::ifstream in(CIPHERDISK_LAYOUT_TEXT);
    std::string text, line;
    while (std::getline(in, line)) {
        if (line.find("Picture.Data") == std::string::npos)
            text += line + "\n";
    }
    return CompileLayoutText(text, CIPHERDISK_PICTURES_DIR);
}

void ConstructWindow(benchmark::State& state, bool pictures) {
    const auto stripped = LayoutWithoutPictures();
    std::optional<platform::ScopedResourceOverride> layout;
    if (!pictures)
        layout.emplace("TFORM1", std::span<const std::uint8_t>(stripped));
    for (auto _ : state) {
        TApplication app;
        Application = &app;
        app.CreateForm(Form1);
        benchmark::DoNotOptimize(Form1);
    }
    Application = nullptr;
    Form1 = nullptr;
}

void BM_ConstructWindow(benchmark::State& state) {
    ConstructWindow(state, true);
}
void BM_ConstructWindowWithoutPictures(benchmark::State& state) {
    ConstructWindow(state, false);
}
BENCHMARK(BM_ConstructWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstructWindowWithoutPictures)->Unit(benchmark::kMillisecond);

void BM_StepChange(benchmark::State& state) {
    TApplication app;
    Application = &app;
    app.CreateForm(Form1);
    Form1->Show();
    QCoreApplication::processEvents();
    auto* slider = Widget<QSlider>(Form1->TrackBar1);
    const auto report = [&] {
        // Up to the end, then down again: every report moves the position and changes the step.
        static int direction = 1;
        if (slider->value() == slider->maximum())
            direction = -1;
        if (slider->value() == slider->minimum())
            direction = 1;
        slider->triggerAction(direction > 0 ? QAbstractSlider::SliderSingleStepAdd
                                            : QAbstractSlider::SliderSingleStepSub);
        QCoreApplication::processEvents();
    };
    // Show every picture once: each builds its mask at its first drawing.
    for (int i = 0; i < 60; ++i)
        report();

    // The handler's own share of the allocations: the run itself, before any repaint.
    long long inHandler = 0;
    Form1->TrackBar1->SetOnChange(
        [handler = Form1->TrackBar1->OnChange(), &inHandler](TObject* sender) {
            const long long at = allocations.load();
            handler(sender);
            inHandler += allocations.load() - at;
        });
    const long long before = allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        report();
        ++steps;
    }
    state.counters["allocations_per_step"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(steps);
    state.counters["of_them_in_the_handler"] =
        static_cast<double>(inHandler) / static_cast<double>(steps);
    Application = nullptr;
    Form1 = nullptr;
}
BENCHMARK(BM_StepChange)->Unit(benchmark::kMicrosecond);

// The floor: the scan's rectangle under the disk and the disk itself, drawn into an image.
void BM_StepChangeFloor(benchmark::State& state) {
    QImage scan(QStringLiteral(CIPHERDISK_PICTURES_DIR "/scan.jpg"));
    scan = scan.convertToFormat(QImage::Format_RGB32);
    std::vector<QImage> disks;
    for (int k = 1; k <= 24; ++k) {
        QImage d(QString::asprintf(CIPHERDISK_PICTURES_DIR "/disk%02d.bmp", k));
        d = d.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < d.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(d.scanLine(y));
            for (int x = 0; x < d.width(); ++x) {
                if ((row[x] & 0xFFFFFFu) == 0xFF0000u)
                    row[x] = 0;
            }
        }
        disks.push_back(d.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    QImage target(528, 582, QImage::Format_RGB32);
    int k = 0;
    for (auto _ : state) {
        const QImage& disk = disks[static_cast<std::size_t>(k)];
        QPainter p(&target);
        const QRect area(97, 76, 327, 327);
        p.drawImage(area.topLeft(), scan, area.translated(-23, -23));
        p.drawImage(97, 76, disk);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
        k = (k + 1) % 24;
    }
}
BENCHMARK(BM_StepChangeFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::qt::QtApplication qt(argc, argv);
    platform::qt::QtBackend backend;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
