// The four leaderboard periods and where each one starts, in UTC.
#include "Period.h"

#include <chrono>

namespace tessarion::backend {

// Maps a client's letter, matched exactly, to a period, and a moment to the start of its period,
// under which standings are filed and ranked.
std::optional<Period> periodFromLetter(std::string_view letter)
{
    if (letter == "d") return Period::Day;
    if (letter == "s") return Period::Week;
    if (letter == "m") return Period::Month;
    if (letter == "u") return Period::AllTime;
    return std::nullopt;
}

std::int64_t periodStart(Period period, std::int64_t unixSeconds)
{
    using namespace std::chrono;
    // floor rounds towards the past, so moments before 1970 also land on their own midnight.
    const sys_days day = floor<days>(sys_seconds{seconds{unixSeconds}});
    switch (period) {
        case Period::Day:
            return duration_cast<seconds>(day.time_since_epoch()).count();
        case Period::Week: {
            // Weekday subtraction wraps to 0 to 6 days: a Monday stays put, a Sunday goes back 6.
            const sys_days monday = day - (weekday{day} - Monday);
            return duration_cast<seconds>(monday.time_since_epoch()).count();
        }
        case Period::Month: {
            const year_month_day date{day};
            const sys_days first{date.year() / date.month() / 1};
            return duration_cast<seconds>(first.time_since_epoch()).count();
        }
        case Period::AllTime:
            return 0;
    }
    return 0;
}

}  // namespace tessarion::backend
