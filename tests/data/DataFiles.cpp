// Reading the committed data files for the checks.
#include "DataFiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace data {

// Loads whole files into memory and breaks their text into lines, fields, single UTF-8 characters
// or upper case. ReadFile yields the raw bytes that Lines cuts up through Fields. Characters and
// Upper both walk a text with Decode, which moves a shared position past one character per call;
// Upper then maps the code point and writes it back with Encode. No state is kept between calls.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // For an empty file this inserts nothing and sets the fail bit of bytes, but str() still gives
    // "", so an empty file differs from an unreadable one.
    bytes << in.rdbuf();
    return bytes.str();
}

std::string AssetPath(std::string_view name)
{
    const char* dir = std::getenv("TESSARION_ASSETS");
    // A null pointer must not reach the std::string constructor, so an unset variable gives "/" +
    // name.
    return std::string(dir ? dir : "") + "/" + std::string(name);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines = Fields(text, '\n');
    // Only one empty piece is dropped: "a\n\n" splits into "a", "", "" and keeps the blank second
    // line. Empty text ends up as no lines.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::vector<std::string> Fields(const std::string& line, char sep)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = line.find(sep, start);
        // When sep is the last character, start equals line.size(), which substr accepts and
        // answers with the empty last field.
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

namespace {

// Reads one character at pos and moves pos past it only on success. For Č (C4 8C) the lead byte
// gives 4, and (4 << 6) | 0x0C is 0x10C.
std::optional<char32_t> Decode(std::string_view text, std::size_t& pos)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1
        : (lead >> 4) == 0xE                         ? 2
        : (lead >> 3) == 0x1E                        ? 3
                                                     : -1;
    // pos + extra is the index of the character's last byte, so this stops a cut-off sequence
    // before the loop reads past the end.
    if (extra < 0 || pos + extra >= text.size()) return std::nullopt;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

void Encode(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t UpperChar(char32_t c)
{
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // 0xF7 is the division sign; subtracting 0x20 would turn it into the multiplication sign. ß
    // (0xDF) lies just below the range and so stays.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à … þ
    if (c == 0xFF) return 0x178;                               // ÿ
    // Without their exclusion the odd 0x149 and 0x17F would pass for lower case and become ň and
    // ž.
    if (c >= 0x100 && c <= 0x17F && c != 0x138 && c != 0x149 && c != 0x178 && c != 0x17F) {
        // Latin Extended-A pairs: upper case on even code points, lower on odd, except in the
        // two runs from Ĺ and from Ź where it is the other way round.
        bool evenIsUpper = !((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E));
        // č (0x10D, odd) becomes 0x10C; ž (0x17E, even, in the second reversed run) becomes 0x17D.
        bool isLower = evenIsUpper ? (c % 2 == 1) : (c % 2 == 0);
        return isLower ? c - 1 : c;
    }
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // а … я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ … џ
    return c;
}

}  // namespace

std::optional<std::vector<std::string>> Characters(std::string_view text)
{
    std::vector<std::string> chars;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t start = pos;
        if (!Decode(text, pos)) return std::nullopt;
        chars.emplace_back(text.substr(start, pos - start));
    }
    return chars;
}

std::string Upper(std::string_view text)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t start = pos;
        std::optional<char32_t> cp = Decode(text, pos);
        if (!cp) {
            // From the first undecodable byte on, the rest is copied unchanged, so Upper returns a
            // result for malformed text too.
            out.append(text.substr(start));
            return out;
        }
        Encode(UpperChar(*cp), out);
    }
    return out;
}

}  // namespace data
