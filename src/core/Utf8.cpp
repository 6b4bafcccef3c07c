// Counting and splitting UTF-8 text by characters.
#include "core/Utf8.h"

namespace utf8 {

// Divides UTF-8 text into characters by their lead bytes, and lowercases it by decoding each
// character, mapping its code point and encoding it again. The public functions all advance by
// charSize, so they agree on where a character ends. Inside the text it returns at least 1, which
// is what ends their loops on malformed input. The position must be below the text's size, because
// the lead byte is read without a check.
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
        // Moves by whole characters, so the returned view does not cut a character in two; a count
        // of 0 gives an empty view.
        pos += charSize(text, pos);
    }
    return text.substr(0, pos);
}

}  // namespace utf8

namespace utf8 {
namespace {

char32_t decode(std::string_view text, std::size_t pos, std::size_t size)
{
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[pos + i])); };
    switch (size) {
        // The lead byte supplies its low bits and each following byte six more: 0xC4 0x8C gives (4
        // << 6) | 0x0C = 0x10C, the letter Č.
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default: return b(0);
    }
}

void encode(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t lowerCodePoint(char32_t c)
{
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À … Þ (not ×)
    if (c == 0x178) return 0xFF;                               // Ÿ
    // Capitals and small letters alternate here, but the parity of the capital changes between
    // ranges, hence the separate tests: Š is 0x160 and maps to 0x161, while Ž is 0x17D and maps to
    // 0x17E.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;  // Ā … Ķ in pairs
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;  // Ĺ … Ň
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;  // Ŋ … Ŷ (Œ, Š among them)
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;  // Ź … Ž
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;             // А … Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;             // Ѐ … Џ (Ђ, Ј, Љ, Њ, Ћ, Џ)
    return c;
}

}  // namespace

std::string lower(std::string_view text)
{
    std::string out;
    // In well-formed text each mapped pair has the same byte length, so this one reservation is
    // enough.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t size = charSize(text, pos);
        if (pos + size > text.size()) {
            out.append(text.substr(pos));
            break;
        }
        encode(lowerCodePoint(decode(text, pos, size)), out);
        pos += size;
    }
    return out;
}

}  // namespace utf8
