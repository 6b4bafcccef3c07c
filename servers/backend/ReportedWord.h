// What a word report may name: a hidden word of one of the game's languages as its word lists store it
// (4 to 9 of that language's letters, upper case; the Croatian digraphs LJ, NJ and DŽ as 1, 2 and 3),
// for one of the two reasons the game offers.
#pragma once

#include <string_view>

namespace tessarion::backend {

// "uvredljiva" (offensive) or "nijeRijec" (not a word).
bool isReportReason(std::string_view reason);
// True when word is 4 to 9 letters of language's alphabet ("en", "nj", "fr", "hr", "sr"); false for
// anything else, malformed UTF-8 included.
bool isWordOf(std::string_view language, std::string_view word);

}  // namespace tessarion::backend
