#pragma once

#include <functional>
#include <vector>

// The benchmarks' clock: the performance counter, which Wine maps to the monotonic clock. Google
// Benchmark is not built for MinGW, and a median of many timed repetitions is all these figures
// need.
double SecondsNow();

// The median of the samples (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> samples);

// Runs `work` `repetitions` times and gives the median time of one run, in seconds. `prepare`,
// when given, runs before each repetition outside the timed part.
double MedianSeconds(int repetitions, const std::function<void()>& work,
                     const std::function<void()>& prepare = {});
