#pragma once
// Clocks: real time since application start, and local date and time as 100 ns ticks.

#include <cstdint>

namespace platform {

// A local calendar date and time.
struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int nanosecond = 0;
};

class Clock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;

    // Real seconds since the process started (monotonic; not scaled, not paused).
    static double secondsSinceStart();

    // The local date and time now, as ticks of 100 ns since midnight of 1 January of year 1.
    static std::int64_t localTicksNow();
    // The tick count of a local date and time (proleptic Gregorian calendar).
    static std::int64_t ticksFromLocal(const LocalDateTime& when);
};

}  // namespace platform
