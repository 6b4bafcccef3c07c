// Checks on text from requests: UTF-8 validity, account names, decimal numbers.
#include "Text.h"

#include <array>

namespace tessarion::backend {

namespace {

// Decodes the code point starting at text[i]; returns its length in bytes, or 0 when malformed.
std::size_t decodeOne(std::string_view text, std::size_t i, char32_t& out)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 are left out of this range because they could only start overlong forms of
        // values below 0x80.
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to length - 1 bytes past the lead: a sequence cut
    // off by the end of text is malformed.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Indexed by length, the least value that needs that many bytes. E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong; F4 90 80 80 gives 0x110000 and fails the upper bound.
    static constexpr std::array<char32_t, 5> smallest{0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    out = cp;
    return length;
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

bool isCleanUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t length = decodeOne(text, i, cp);
        // A zero length must end the loop here, since adding it to i would never advance.
        if (length == 0 || isControl(cp)) return false;
        i += length;
    }
    return true;
}

std::size_t codePointCount(std::string_view text)
{
    std::size_t count = 0;
    // Counts the bytes that are not continuation bytes (10xxxxxx), one per code point; this holds
    // only for well-formed text, so isValidAccountName runs isCleanUtf8 first.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

bool isValidAccountName(std::string_view name)
{
    if (!isCleanUtf8(name)) return false;
    const std::size_t length = codePointCount(name);
    if (length < 3 || length > 12) return false;
    if (name.find_first_of("|#") != std::string_view::npos) return false;
    for (const std::string_view marker : {"__J2P__", "__J3K__", "__SUB__", "__ENDSUB__"}) {
        if (name.find(marker) != std::string_view::npos) return false;
    }
    return true;
}

std::optional<std::int64_t> parseDecimal(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // The sign is already gone, so a lone "-" is refused as empty and "-" with 18 digits still
    // passes.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace tessarion::backend
