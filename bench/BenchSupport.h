#pragma once
// What every benchmark program here shares: timing runs on a machine that may be busy.

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <vector>

namespace bench {

// The median of several timed runs, in milliseconds; a run that takes an int is given
// its index.
template <class F>
double MedianMs(int runs, F&& run) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        if constexpr (std::is_invocable_v<F, int>)
            run(r);
        else
            run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace bench
