/*
 * Turns performance counter readings into seconds and reduces repeated timings to a median.
 * MedianSeconds reads the clock on either side of each run.
 */
#include "bench/win32/Timing.h"

#include <algorithm>

#include "platform/win32/WinApi.h"

double SecondsNow() {
    // The counter's rate is fixed while the system runs, so it is asked for once, on the first
    // call.
    static const double frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

double Median(std::vector<double> samples) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // With 4 samples middle is 2, so indices 1 and 2 are averaged; with 5, index 2 is taken.
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

double MedianSeconds(int repetitions, const std::function<void()>& work,
                     const std::function<void()>& prepare) {
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(repetitions));
    for (int i = 0; i < repetitions; ++i) {
        if (prepare)
            prepare();
        const double start = SecondsNow();
        work();
        samples.push_back(SecondsNow() - start);
    }
    return Median(std::move(samples));
}
