// Timing helpers of the frame benchmarks: the thread's CPU clock, percentiles, and the one line each
// benchmark prints per series (median, p99, worst).
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// CPU time of the calling thread, in milliseconds.
inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The p-quantile (0 to 1) of the samples, nearest rank; the samples must not be empty.
inline double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

// "<name>: N samples, median … ms, p99 … ms, max … ms", or that there were none.
inline void PrintTimes(const char* name, const std::vector<double>& ms)
{
    if (ms.empty()) {
        std::printf("%s: no samples\n", name);
        return;
    }
    std::printf("%s: %zu samples, median %.3f ms, p99 %.3f ms, max %.3f ms\n", name, ms.size(), Percentile(ms, 0.5),
        Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()));
}

}  // namespace bench
