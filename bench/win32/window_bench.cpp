// window_bench: the window's costs in-process, on the Win32 back end (run it in an X session
// under Wine), each beside its floor measured in the same run:
//  - one position report of the slider through the change handler and the repaint of the area
//    it marks, against the plainest GDI drawing of the same scan rectangle and masked inner disk
//    into a DIB section, with the heap allocations of a step once every picture has been shown;
//  - a step to a picture drawn for the first time (its mask is built then) against a later step
//    to the same picture;
//  - building the window from its stored layout with the scan and 1, 6, 12 or 24 inner-disk
//    pictures, against the same layout without any picture, so that the cost of one picture shows.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bench/win32/DrawingFloor.h"
#include "bench/win32/DriveWindow.h"
#include "bench/win32/Timing.h"
#include "platform/core/Resources.h"
#include "platform/win32/Win32Backend.h"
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

// The stored layout with the scan and the first `disks` inner-disk pictures, or with no picture
// at all for 0, as the build compiled it (TFORM1_NONE, TFORM1_DISKS<N>).
std::span<const std::uint8_t> LayoutWith(int disks) {
    const std::string name = disks ? "TFORM1_DISKS" + std::to_string(disks) : "TFORM1_NONE";
    const auto layout = platform::FindProgramResource(name);
    if (!layout) {
        std::fprintf(stderr, "window_bench: the layout %s is not carried\n", name.c_str());
        std::exit(1);
    }
    return *layout;
}

double Milliseconds(double seconds) {
    return seconds * 1e3;
}

// Walks the slider up to the end and down to the start, one position a report.
class Walk {
public:
    int Next(const TTrackBar& bar) {
        const int position = bar.Position();
        if (position >= bar.Max())
            direction_ = -1;
        if (position <= bar.Min())
            direction_ = 1;
        return position + direction_;
    }

private:
    int direction_ = 1;
};

void StepChange(int repetitions) {
    ShownWindow window;
    TTrackBar& bar = *Form1->TrackBar1;
    Walk walk;
    const auto step = [&] {
        ReportPosition(bar, walk.Next(bar));
        PumpMessages();
    };
    // Show every picture once: each may do work at its first drawing.
    for (int i = 0; i < 100; ++i)
        step();

    // The handler's own share of the allocations: its run, before any repaint.
    long long inHandler = 0;
    bar.SetOnChange([handler = bar.OnChange(), &inHandler](TObject* sender) {
        const long long at = allocations.load();
        handler(sender);
        inHandler += allocations.load() - at;
    });
    long long inSteps = 0;
    const double seconds = MedianSeconds(repetitions, [&] {
        const long long at = allocations.load();
        step();
        inSteps += allocations.load() - at;
    });
    const double floor = DrawingFloorSeconds(repetitions);
    std::printf("step change: %.3f ms, floor %.3f ms: %.2f x the floor (medians of %d)\n",
                Milliseconds(seconds), Milliseconds(floor), seconds / floor, repetitions);
    std::printf("heap allocations per step: %.1f, of them %.1f in the handler\n",
                static_cast<double>(inSteps) / repetitions,
                static_cast<double>(inHandler) / repetitions);
}

// Steps to pictures drawn for the first time, in fresh windows, against later steps to them.
void FirstAndLaterDrawing(int windows) {
    std::vector<double> first, later;
    for (int w = 0; w < windows; ++w) {
        ShownWindow window;
        TTrackBar& bar = *Form1->TrackBar1;
        const auto timedStep = [&](int position) {
            const double start = SecondsNow();
            ReportPosition(bar, position);
            PumpMessages();
            return SecondsNow() - start;
        };
        // The window opens at position 25 with step 1 drawn; 26 … 48 show steps 2 … 24.
        for (int position = 26; position <= 48; ++position)
            first.push_back(timedStep(position));
        for (int position = 47; position >= 25; --position)
            timedStep(position);
        for (int position = 26; position <= 48; ++position)
            later.push_back(timedStep(position));
    }
    const double a = Median(first), b = Median(later);
    std::printf(
        "first drawing of a picture: %.3f ms, a later drawing %.3f ms: %.2f x (step changes, "
        "medians of %zu)\n",
        Milliseconds(a), Milliseconds(b), a / b, first.size());
}

struct Construction {
    double seconds = 0;
    long long allocations = 0;
};

// The median time of building the window from `layout` (the program's own when none is given),
// and the heap allocations of one build.
Construction Construct(std::optional<std::span<const std::uint8_t>> layout, int repetitions) {
    std::optional<platform::ScopedResourceOverride> stored;
    if (layout)
        stored.emplace("TFORM1", *layout);
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(repetitions));
    long long made = 0;
    for (int i = 0; i < repetitions; ++i) {
        {
            TApplication application;
            Application = &application;
            const long long before = allocations.load();
            const double start = SecondsNow();
            application.CreateForm(Form1);
            samples.push_back(SecondsNow() - start);
            made = allocations.load() - before;
            Application = nullptr;
            Form1 = nullptr;
        }
        PumpMessages();
    }
    return {Median(std::move(samples)), made};
}

void BuildingTheWindow(int repetitions) {
    const double none = Construct(LayoutWith(0), repetitions).seconds;
    std::printf("building the window without pictures: %.2f ms\n", Milliseconds(none));
    double one = 0, all = 0;
    for (int disks : {1, 6, 12, 24}) {
        const double seconds = Construct(LayoutWith(disks), repetitions).seconds;
        std::printf(
            "building the window with the scan and %d inner-disk pictures: %.2f ms, "
            "%.1f x the window without pictures\n",
            disks, Milliseconds(seconds), seconds / none);
        if (disks == 1)
            one = seconds;
        all = seconds;
    }
    const Construction stored = Construct(std::nullopt, repetitions);
    std::printf(
        "building the window from the program's own stored layout: %.2f ms with %lld heap "
        "allocations (medians of %d)\n",
        Milliseconds(stored.seconds), stored.allocations, repetitions);
    std::printf("building the window: %.2f ms an inner-disk picture\n",
                Milliseconds((all - one) / 23));
}

}  // namespace

int main() {
    platform::win32::Win32Backend backend;
    StepChange(2000);
    FirstAndLaterDrawing(6);
    BuildingTheWindow(15);
    return 0;
}
