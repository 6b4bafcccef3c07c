// What makes two account names the same name to a player's eye: names are compared by a key (Unicode
// NFC after full case folding), and names holding code points that show nothing are not taken at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarion::backend {

// False when name, which must be clean UTF-8, holds a code point that is invisible or unpredictable on
// screen: a format character (bidirectional controls, zero-width characters, joiners, the soft hyphen,
// the byte order mark, ...), any other default-ignorable one (variation selectors, Hangul fillers), a
// private-use, surrogate or unassigned code point.
bool isVisibleName(std::string_view name);

// The key two names share when they differ only in letter case, in how their letters are composed
// ("Vesna", "VESNA"; "Ć" precomposed or as C and a combining acute) or in default-ignorable code points
// (names taken before these were refused). Nothing when name is not valid
// UTF-8. A key never holds "|", since names cannot: stored keys use it to keep apart older accounts
// that share one.
std::optional<std::string> nameKey(std::string_view name);

}  // namespace tessarion::backend
