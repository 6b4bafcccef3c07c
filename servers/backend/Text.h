// Checks on text from requests: UTF-8 validity, account names, decimal numbers.
// Free of other project code so the fuzzer can build it with the query-string parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessarion::backend {

// True when text is well-formed UTF-8 (no overlong forms, no surrogates) with no control
// character (U+0000-U+001F, U+007F-U+009F).
bool isCleanUtf8(std::string_view text);

// Number of code points of text, which must be well-formed UTF-8.
std::size_t codePointCount(std::string_view text);

// An account name: clean UTF-8 of 3 to 12 code points holding neither "|" nor "#" nor a hub
// framing marker, since names travel inside "|"- and "#"-separated messages.
bool isValidAccountName(std::string_view name);

// Reads a plain decimal integer: digits only with an optional leading "-", at most 18 digits
// (so it always fits). Leading zeros are allowed because the client prefixes some values with "0".
std::optional<std::int64_t> parseDecimal(std::string_view text);

}  // namespace tessarion::backend
