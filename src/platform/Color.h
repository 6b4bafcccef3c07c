#pragma once
// An RGBA colour with components in 0..1, and the colour names and hex forms the text markup accepts.

#include <optional>
#include <string_view>

namespace platform {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend bool operator==(const Color&, const Color&) = default;
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // Parses "#RRGGBB", "#RRGGBBAA" or a colour name ("yellow", "orange", "cyan", ...; case-insensitive).
    // Returns nothing for anything else.
    static std::optional<Color> parse(std::string_view text);
};

}  // namespace platform
