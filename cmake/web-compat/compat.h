// Given to every file of the browser build (-include): what the game uses of C++20 that the C++ library of
// Debian's emscripten (libc++ 13) lacks yet. Each part stands aside once the library has its own.
#pragma once

#include <version>

#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>

#include "ShortestFloat.h"

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}

// to_chars of a float without a format (ShortestFloat.h).
inline to_chars_result to_chars(char* first, char* last, float value)
{
    const std::string text = webcompat::shortestFloat(value);
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first) return {last, errc::value_too_large};
    return {std::copy(text.begin(), text.end(), first), errc{}};
}

}  // namespace std

namespace std::ranges {

struct compat_identity {
    template <class T>
    constexpr T&& operator()(T&& value) const noexcept
    {
        return std::forward<T>(value);
    }
};

template <class Range, class Predicate, class Projection = compat_identity>
constexpr bool any_of(Range&& range, Predicate predicate, Projection projection = {})
{
    for (auto&& element : range)
        if (std::invoke(predicate, std::invoke(projection, element))) return true;
    return false;
}

template <class Range, class Predicate, class Projection = compat_identity>
constexpr bool all_of(Range&& range, Predicate predicate, Projection projection = {})
{
    for (auto&& element : range)
        if (!std::invoke(predicate, std::invoke(projection, element))) return false;
    return true;
}

template <class Range, class Predicate, class Projection = compat_identity>
constexpr bool none_of(Range&& range, Predicate predicate, Projection projection = {})
{
    return !any_of(std::forward<Range>(range), std::move(predicate), std::move(projection));
}

template <class Range, class Predicate, class Projection = compat_identity>
constexpr auto count_if(Range&& range, Predicate predicate, Projection projection = {})
{
    std::ptrdiff_t count = 0;
    for (auto&& element : range)
        if (std::invoke(predicate, std::invoke(projection, element))) ++count;
    return count;
}

template <class Range, class Predicate, class Projection = compat_identity>
constexpr auto find_if(Range&& range, Predicate predicate, Projection projection = {})
{
    auto at = std::begin(range);
    for (const auto end = std::end(range); at != end; ++at)
        if (std::invoke(predicate, std::invoke(projection, *at))) break;
    return at;
}

template <class Range, class Value, class Projection = compat_identity>
constexpr auto find(Range&& range, const Value& value, Projection projection = {})
{
    return find_if(
        std::forward<Range>(range), [&value](const auto& element) { return element == value; },
        std::move(projection));
}

template <class Range, class Compare = std::less<>, class Projection = compat_identity>
void sort(Range&& range, Compare compare = {}, Projection projection = {})
{
    std::sort(std::begin(range), std::end(range), [&](const auto& a, const auto& b) {
        return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
    });
}

}  // namespace std::ranges
#endif
