// Reading the committed data files for the checks: whole files, lines, UTF-8 characters, and the
// upper-casing of the few scripts the word lists use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// $TESSARION_ASSETS + "/" + name; the variable must be set (the test runner sets it).
std::string AssetPath(std::string_view name);

// Splits at every line feed, the way the game does; a final line feed gives no extra line.
std::vector<std::string> Lines(const std::string& text);

// Splits at every occurrence of sep, keeping empty fields.
std::vector<std::string> Fields(const std::string& line, char sep);

// The UTF-8 characters of text, one string each; nothing when the text is not valid UTF-8.
std::optional<std::vector<std::string>> Characters(std::string_view text);

// Upper case for ASCII, Latin-1, Latin Extended-A and Cyrillic letters; ß stays ß, as on the
// German tiles. Other characters are kept.
std::string Upper(std::string_view text);

}  // namespace data
