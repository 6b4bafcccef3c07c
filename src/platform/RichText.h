#pragma once
// The label markup: <color=NAME|#RRGGBB|#RRGGBBAA>, <size=N>, <b>, <i> and their closing tags, nested.
// Anything that is not a well-formed tag (or closes a tag that is not open) is kept as literal text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"

namespace platform {

// A stretch of text drawn the same way. Unset colour and size mean the label's own.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    std::optional<int> size;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits marked-up text into runs; adjacent runs with the same style are merged, empty runs dropped.
std::vector<TextRun> parseRichText(std::string_view markup);
// The text without its markup.
std::string stripRichText(std::string_view markup);

}  // namespace platform
