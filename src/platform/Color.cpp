// Colour parsing for layouts and the text markup.
#include "platform/Color.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace platform {
namespace {

// Turns colour text into float components. parse looks a name up in kNamed and calls itself with
// the hex form found there, so names and hex input share one decoding path, in which hexDigit
// gives the value of each digit. Text that fits neither form gives nothing, not a partly filled
// colour.
std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The names the markup understands, with their usual web values.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kNamed{{
    {"aqua", "#00ffff"},
    {"cyan", "#00ffff"},
    {"black", "#000000"},
    {"blue", "#0000ff"},
    {"brown", "#a52a2a"},
    {"darkblue", "#0000a0"},
    {"fuchsia", "#ff00ff"},
    {"magenta", "#ff00ff"},
    {"green", "#008000"},
    {"grey", "#808080"},
    {"gray", "#808080"},
    {"lightblue", "#add8e6"},
    {"lime", "#00ff00"},
    {"maroon", "#800000"},
    {"navy", "#000080"},
    {"olive", "#808000"},
    {"orange", "#ffa500"},
    {"purple", "#800080"},
    {"red", "#ff0000"},
    {"silver", "#c0c0c0"},
    {"white", "#ffffff"},
    {"yellow", "#ffff00"},
}};

}  // namespace

std::optional<Color> Color::parse(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        std::string lower(text);
        // tolower is undefined for negative char values, hence the unsigned char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Each table value starts with '#', so the call goes only one level deeper.
        for (auto [name, hex] : kNamed)
            if (name == lower) return parse(hex);
        return std::nullopt;
    }
    const std::string_view hex = text.substr(1);
    // An even length keeps hex[i + 1] in range below; a short form such as #fff is refused.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Six digits leave the fourth part, alpha, at 1.
    std::array<float, 4> parts{1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const auto hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
        if (!hi || !lo) return std::nullopt;
        // The pair a5 is 10 * 16 + 5 = 165, and 165 / 255 is about 0.647.
        parts[i / 2] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace platform
