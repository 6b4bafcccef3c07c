// Strict parser of an HTTP query string into decoded key/value pairs.
// Kept free of other project code so the fuzzer can build it alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessarion::backend {

class QueryString {
public:
    // Longest decoded value accepted; every value the game sends is far shorter.
    static constexpr std::size_t maxValueBytes = 256;
    // Most pairs accepted in one query (the longest request has nine keys).
    static constexpr std::size_t maxPairs = 16;

    // Parses "k=v&k2=v2" (no leading "?"). Returns nothing when the text is not a query we accept:
    // broken percent-encoding, a decoded key or value that is not UTF-8 or holds a control
    // character, a pair without "=", an empty or repeated key, an over-long value or too many pairs.
    // "+" stands for a space, as in HTML forms.
    static std::optional<QueryString> parse(std::string_view query);

    // The decoded value of key, or nothing when the key is absent.
    std::optional<std::string_view> get(std::string_view key) const;

    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// Decodes one percent-encoded component; nothing when an escape is broken or the result is not
// valid UTF-8 free of control characters.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace tessarion::backend
