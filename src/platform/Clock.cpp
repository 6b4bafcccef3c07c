// Monotonic time since start, and local wall time as 100 ns ticks from 1 January of year 1.
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

// Gives two separate times: steady seconds since kStart, which is set when this file's statics are
// initialised, and local wall time in ticks. localTicksNow splits the system time into calendar
// fields, and ticksFromLocal turns those into a count. Wall time can jump with clock or daylight
// saving changes, so measure elapsed time with secondsSinceStart.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

// Days from 1 January of year 1 to the given date in the proleptic Gregorian calendar.
std::int64_t daysFromYearOne(int year, int month, int day)
{
    const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
        std::chrono::day{static_cast<unsigned>(day)}};
    const std::chrono::sys_days yearOne{std::chrono::year{1} / std::chrono::January / 1};
    return (date - yearOne).count();
}

}  // namespace

double Clock::secondsSinceStart()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

std::int64_t Clock::ticksFromLocal(const LocalDateTime& when)
{
    // The 64-bit day count makes the whole sum 64-bit. One second and 250 ns into year 1 gives
    // 10,000,000 + 2 = 10,000,002 ticks; the last 50 ns are dropped.
    const std::int64_t seconds = daysFromYearOne(when.year, when.month, when.day) * 86400 + when.hour * 3600 +
        when.minute * 60 + when.second;
    return seconds * kTicksPerSecond + when.nanosecond / 100;
}

std::int64_t Clock::localTicksNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // time_t holds whole seconds; this keeps the fraction.
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    LocalDateTime when;
    // tm_year counts from 1900 and tm_mon from 0.
    when.year = local.tm_year + 1900;
    when.month = local.tm_mon + 1;
    when.day = local.tm_mday;
    when.hour = local.tm_hour;
    when.minute = local.tm_min;
    when.second = local.tm_sec;
    when.nanosecond = static_cast<int>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceSecond).count());
    return ticksFromLocal(when);
}

}  // namespace platform
