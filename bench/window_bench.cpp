// The window's costs, each beside its floor measured in the same run:
//  - building the whole window from its stored layout with 24, 12, 6 and 1 inner-disk pictures,
//    against the same layout without pictures, so that the cost of a picture shows;
//  - one position report of the slider through the change handler and the repaint of the area it
//    marks, against the plainest drawing of the same scan rectangle and inner-disk picture into an
//    image, and against the toolkit's own share of a step: a bare window whose slider moves and
//    whose box takes the new number, with no pictures at all.
// The heap allocations of a step are counted once every picture has been shown, and each is put
// down to the program (its own code, the platform layer and the standard library it calls) or to
// the toolkit, by which of the two is nearer to it on the call stack.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <regex>
#include <sstream>

#include "BareWindow.h"
#include "LastingBytes.h"
#include "LayoutText.h"
#include "platform/application/Application.h"
#include "platform/core/Resources.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtBackend.h"
#include "tests/support/Widgets.h"
#include "unit1/Unit1.h"

// Every allocation, through operator new or straight from malloc, as the toolkit's own code
// allocates.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace {
std::atomic<long long> allocations{0};

// While on, each allocation is put down to the program or to the toolkit.
struct Attribution {
    bool on = false;
    long long program = 0;
    long long toolkit = 0;
};
Attribution attribution;
thread_local bool attributing = false;

// `caller` is where malloc was called from: the walk starts there, past the counting itself.
void Attribute(void* caller) {
    if (!attribution.on || attributing)
        return;
    attributing = true;
    void* frames[48];
    const int n = backtrace(frames, 48);
    int first = 0;
    while (first < n && frames[first] != caller)
        ++first;
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&Attribute), &self);
    bool toolkit = false;
    for (int i = first; i < n; ++i) {
        Dl_info info{};
        if (!dladdr(frames[i], &info) || !info.dli_fname)
            continue;
        if (info.dli_fbase == self.dli_fbase)
            break;  // the program's own code, with nothing of the toolkit's in between
        if (std::strstr(info.dli_fname, "libQt6")) {
            toolkit = true;
            break;
        }
    }
    ++(toolkit ? attribution.toolkit : attribution.program);
    attributing = false;
}

void Count(void* caller) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Attribute(caller);
}
}  // namespace

extern "C" void* malloc(std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_realloc(p, size);
}

namespace {

// The stored layout with the scan and the first `disks` inner-disk pictures (all of them without
// the scan when `disks` is 0 and `scan` false): the same window, controls and settings.
std::vector<std::uint8_t> LayoutWith(int disks, bool scan) {
    std::ifstream in(CIPHERDISK_LAYOUT_TEXT);
    const std::regex object(R"(^\s*object Image(\d+):)");
    std::string text, line;
    int image = 0;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, object))
            image = std::stoi(m[1]);
        const bool kept = image == 25 ? scan : image <= disks;
        if (line.find("Picture.Data") == std::string::npos || kept)
            text += line + "\n";
    }
    return CompileLayoutText(text, CIPHERDISK_PICTURES_DIR);
}

// Builds the window with the scan and `disks` inner-disk pictures; -1: without any picture.
void ConstructWindow(benchmark::State& state, int disks) {
    const std::span<const std::uint8_t> bytes = LastingBytes(
        "BENCH_LAYOUT_" + std::to_string(disks), LayoutWith(std::max(disks, 0), disks >= 0));
    const platform::ScopedResourceOverride layout("TFORM1", bytes);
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
    ConstructWindow(state, static_cast<int>(state.range(0)));
}
void BM_ConstructWindowWithoutPictures(benchmark::State& state) {
    ConstructWindow(state, -1);
}
BENCHMARK(BM_ConstructWindow)->Arg(24)->Arg(12)->Arg(6)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConstructWindowWithoutPictures)->Unit(benchmark::kMicrosecond);

// One position report: up to the end, then down again, so that every report moves the position
// and changes the step; then everything it leads to, the repaint included.
void MoveOnce(QSlider& slider, int& direction) {
    if (slider.value() == slider.maximum())
        direction = -1;
    if (slider.value() == slider.minimum())
        direction = 1;
    slider.triggerAction(direction > 0 ? QAbstractSlider::SliderSingleStepAdd
                                       : QAbstractSlider::SliderSingleStepSub);
    QCoreApplication::processEvents();
}

void BM_StepChange(benchmark::State& state) {
    TApplication app;
    Application = &app;
    app.CreateForm(Form1);
    Form1->Show();
    QCoreApplication::processEvents();
    auto* slider = Widget<QSlider>(Form1->TrackBar1);
    int direction = 1;
    const auto report = [&] { MoveOnce(*slider, direction); };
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

    // Untimed: whose each allocation is, over as many steps again as there are pictures twice.
    constexpr int kAttributed = 48;
    attribution = {true, 0, 0};
    for (int i = 0; i < kAttributed; ++i)
        report();
    attribution.on = false;
    state.counters["of_them_the_programs"] = static_cast<double>(attribution.program) / kAttributed;
    state.counters["of_them_the_toolkits"] = static_cast<double>(attribution.toolkit) / kAttributed;
    Application = nullptr;
    Form1 = nullptr;
}
BENCHMARK(BM_StepChange)->Unit(benchmark::kMicrosecond);

// The toolkit's own share of a step: a bare window of the program's size with the same slider
// and box, the slider moved one position and the box given the new number, nothing else.
void BM_StepChangeToolkit(benchmark::State& state) {
    QWidget window;
    const BareWindow bare = MakeBareWindow(window);
    QObject::connect(bare.slider, &QSlider::valueChanged, bare.box, [box = bare.box](int value) {
        box->setText(QString::number((value - 1) % 24 + 1));
    });
    window.show();
    QCoreApplication::processEvents();
    int direction = 1;
    for (auto _ : state)
        MoveOnce(*bare.slider, direction);
}
BENCHMARK(BM_StepChangeToolkit)->Unit(benchmark::kMicrosecond);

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
