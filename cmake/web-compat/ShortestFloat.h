// The text std::to_chars gives a float without a format, for C++ libraries that lack it (compat.h): the
// fewest significant digits that read back as the same float, in fixed or scientific notation, whichever
// is shorter (fixed on a tie; a whole number in fixed notation exactly). Tested against the real one in
// tests/webcompat.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace webcompat {

inline std::string shortestFloat(float value)
{
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // The fewest digits that round-trip, as d.ddde±XX.
    char scientific[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    std::string text(scientific);
    const std::string sign = text[0] == '-' ? "-" : "";
    if (!sign.empty()) text.erase(0, 1);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    const int count = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent < 0)
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    else if (exponent + 1 >= count) {
        // A whole number is written exactly, not padded with zeros after its significant digits.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = whole;
    } else
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + digits.substr(static_cast<std::size_t>(exponent + 1));
    return sign + (fixed.size() <= text.size() ? fixed : text);
}

}  // namespace webcompat
