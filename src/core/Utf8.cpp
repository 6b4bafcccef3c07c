// Counting and splitting UTF-8 text by characters.
#include "core/Utf8.h"

namespace utf8 {

std::size_t charSize(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t size = 1;
    if (lead >= 0xF0) {
        size = 4;
    } else if (lead >= 0xE0) {
        size = 3;
    } else if (lead >= 0xC0) {
        size = 2;
    }
    // A truncated sequence at the end counts as one character of what is left.
    return pos + size <= text.size() ? size : text.size() - pos;
}

std::size_t length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += charSize(text, pos)) {
        ++count;
    }
    return count;
}

std::vector<std::string> split(std::string_view text)
{
    std::vector<std::string> chars;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t size = charSize(text, pos);
        chars.emplace_back(text.substr(pos, size));
        pos += size;
    }
    return chars;
}

std::string_view prefix(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (; pos < text.size() && count > 0; --count) {
        pos += charSize(text, pos);
    }
    return text.substr(0, pos);
}

}  // namespace utf8
