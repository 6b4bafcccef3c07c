// The four leaderboard periods and where each one starts, in UTC.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessarion::backend {

// Letters sent by the client: "d" day, "s" week, "m" month, "u" all time.
enum class Period { Day,
    Week,
    Month,
    AllTime };

inline constexpr std::array<Period, 4> allPeriods{Period::Day, Period::Week, Period::Month, Period::AllTime};

std::optional<Period> periodFromLetter(std::string_view letter);

// Start (seconds since the epoch, UTC) of the period that holds unixSeconds: midnight of that day,
// Monday midnight of that week, midnight of the first of that month, or 0 for all time.
std::int64_t periodStart(Period period, std::int64_t unixSeconds);

}  // namespace tessarion::backend
