// libFuzzer target: the backend's query-string parser and the checks applied to its values.
// Whatever the input, parsing must not crash, and an accepted query must survive re-encoding.
#include "backend/QueryString.h"
#include "backend/Text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tessarion::backend;

namespace {

// Feeds raw bytes to the query parser, aborts when an accepted pair breaks a rule, then rebuilds
// the query and parses it again. encode writes every byte as %XX, even letters, so '&', '=' or '%'
// inside a value cannot be taken for syntax in the second parse.
std::string encode(const std::string& text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and index outside digits;
        // unsigned, it gives "C3".
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto query = QueryString::parse(text);
    // A refused input is a valid outcome; only accepted ones are checked.
    if (!query) return 0;

    std::string again;
    for (const auto& [key, value] : query->pairs()) {
        if (key.empty() || value.size() > QueryString::maxValueBytes || !isCleanUtf8(key) || !isCleanUtf8(value)) {
            std::abort();
        }
        if (const auto number = parseDecimal(value); number && value.find_first_not_of("-0123456789") != std::string::npos) {
            std::abort();
        }
        if (isValidAccountName(value) && (value.find('|') != std::string::npos || codePointCount(value) > 12)) {
            std::abort();
        }
        if (!again.empty()) again += '&';
        again += encode(key) + "=" + encode(value);
    }
    const auto reparsed = QueryString::parse(again);
    if (!reparsed || reparsed->pairs() != query->pairs()) std::abort();
    return 0;
}
