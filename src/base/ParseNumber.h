#pragma once
// The one way the client reads a whole number from text (a field of a backend answer or a hub payload, a
// preference, a flag, a file): all of the text or nothing.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace base {

// The integer of type T that is all of `text`: digits in `radix`, a '-' first only for a signed T. Empty
// text, a '+', spaces, anything after the digits or a value outside T give nothing.
template <class T>
std::optional<T> parseNumber(std::string_view text, int radix = 10)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "parseNumber reads integers");
    if (text.empty()) return std::nullopt;
    T value{};
    const char* last = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), last, value, radix);
    if (error != std::errc() || stop != last) return std::nullopt;
    return value;
}

}  // namespace base
