// Strict parser of an HTTP query string into decoded key/value pairs.
#include "QueryString.h"

#include "Text.h"

#include <algorithm>

namespace tessarion::backend {

namespace {

// Yields 0 to 15, or -1 for anything else, which percentDecode takes as a broken escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: in "a%4" the sign is at 1 and 1 + 2 reaches
            // the size 3, so it is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // "%C3" gives 12 * 16 + 3 = 195, one byte of a longer UTF-8 character, so validity can
            // be judged only on the finished string.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    if (!isCleanUtf8(out)) return std::nullopt;
    return out;
}

std::optional<QueryString> QueryString::parse(std::string_view query)
{
    QueryString result;
    if (query.empty()) return result;
    std::size_t start = 0;
    while (true) {
        // Without a further "&", find gives npos and min turns it into the size, which ends the
        // loop below. A trailing "&" leaves an empty last pair, refused for its missing "=".
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        if (result.pairs_.size() == maxPairs) return std::nullopt;
        // Splitting comes before decoding, so "%26" and "%3D" stay data; "a=b=c" has the value
        // "b=c".
        auto key = percentDecode(pair.substr(0, equals));
        auto value = percentDecode(pair.substr(equals + 1));
        if (!key || key->empty() || !value || value->size() > maxValueBytes) return std::nullopt;
        // Compared after decoding, so "a=1&%61=2" repeats a key.
        if (result.get(*key)) return std::nullopt;
        result.pairs_.emplace_back(std::move(*key), std::move(*value));
        if (end == query.size()) break;
        start = end + 1;
    }
    return result;
}

std::optional<std::string_view> QueryString::get(std::string_view key) const
{
    for (const auto& [k, v] : pairs_) {
        // The view points into pairs_ and must not outlive this object.
        if (k == key) return std::string_view(v);
    }
    return std::nullopt;
}

}  // namespace tessarion::backend
