// Counting and splitting UTF-8 text by characters (code points): words, alphabets and tiles are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace utf8 {

// Bytes taken by the character that starts at text[pos]; 1 for a stray continuation byte, so that
// malformed text still advances.
std::size_t charSize(std::string_view text, std::size_t pos);

// Number of characters in text. O(bytes).
std::size_t length(std::string_view text);

// The characters of text, one string each.
std::vector<std::string> split(std::string_view text);

// The first count characters of text (all of it when it is shorter), as a view into text.
std::string_view prefix(std::string_view text, std::size_t count);

// text with every capital letter of our five alphabets and the keyboards' extra letters (Latin with
// Latin-1 and Latin Extended-A, Cyrillic) in its small form; anything else is kept.
std::string lower(std::string_view text);

// True when text is not well-formed UTF-8 or holds a character that shows nothing or changes how the
// text around it is shown: controls, bidirectional marks, embeddings, overrides and isolates,
// zero-width and joiner characters, the soft hyphen, every other format character (general category
// Cf), the combining grapheme joiner, variation selectors and the Hangul fillers. A name holding one could
// pass for another player's.
bool hasHiddenCharacter(std::string_view text);

}  // namespace utf8
