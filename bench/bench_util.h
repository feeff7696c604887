#pragma once
// What every benchmark here shares: timing a call, medians, and the figure
// line "bench: NAME VALUE UNIT" that `make bench` output is read by. Each
// figure is a ratio against a baseline measured side by side in the same
// run, so that a busy machine slows both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace lw::bench {

using Clock = std::chrono::steady_clock;

// Seconds of one call of f.
template <class F> double Seconds(F&& f) {
    const auto start = Clock::now();
    f();
    benchmark::ClobberMemory(); // the work is done before the clock is read
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds since `from`.
inline double SecondsSince(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Seconds of one call: the median over `runs` runs of `reps` calls each, or
// with BENCH_MIN set in the environment the fastest run (for comparing two
// builds on a busy machine).
template <class F> double Time(F&& f, int runs = 15, int reps = 1) {
    std::vector<double> t;
    for (int r = 0; r < runs; ++r)
        t.push_back(Seconds([&] {
                        for (int i = 0; i < reps; ++i)
                            f();
                    }) /
                    reps);
    if (std::getenv("BENCH_MIN")) return *std::min_element(t.begin(), t.end());
    return Median(t);
}

// Seconds of one call: the fastest of `runs` runs of `reps` calls each.
template <class F> double Best(F&& f, int runs = 7, int reps = 10) {
    double best = 1e30;
    for (int r = 0; r < runs; ++r)
        best = std::min(best, Seconds([&] {
                                  for (int i = 0; i < reps; ++i)
                                      f();
                              }) / reps);
    return best;
}

// Median of a's time over median of b's, the two timed in turn `rounds`
// times.
template <class A, class B> double Ratio(A&& a, B&& b, int rounds) {
    std::vector<double> ta, tb;
    for (int r = 0; r < rounds; ++r) {
        ta.push_back(Seconds(a));
        tb.push_back(Seconds(b));
    }
    return Median(ta) / Median(tb);
}

// The figure line. `unit` is "x" for ratios.
inline void Report(const char* name, double value, const char* unit = "x", int decimals = 2) {
    std::printf("bench: %s %.*f %s\n", name, decimals, value, unit);
}

// Whether BENCH_VERBOSE asks for the absolute times beside the figures.
inline bool Verbose() {
    return std::getenv("BENCH_VERBOSE") != nullptr;
}

} // namespace lw::bench
