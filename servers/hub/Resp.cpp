// RESP2 encoding and incremental parsing.
#include "Resp.h"

#include <charconv>

namespace tessarion::hubserver {

namespace {

// Translates between RespValue and RESP2 bytes without keeping state between calls. parse() walks
// the buffer with a shared position, calling itself for array elements, and parseReply() turns its
// three outcomes into the public result. An incomplete reply is dropped whole and parsed afresh
// next time, so the caller must keep its bytes. The limits here are checked before a declared size
// is used.
constexpr long long maxBulk = 512LL * 1024 * 1024;
constexpr long long maxItems = 16 * 1024 * 1024;
// The outermost value has depth 0, so nine levels pass and a tenth is malformed.
constexpr int maxDepth = 8;

// Reads a line ending in CRLF from `pos`; nothing when the line is not complete.
std::optional<std::string_view> line(std::string_view data, std::size_t& pos)
{
    std::size_t end = data.find("\r\n", pos);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view text = data.substr(pos, end - pos);
    pos = end + 2;
    return text;
}

// The whole text must be a number: "12a", an empty text and a value beyond long long all fail. A
// leading minus is accepted, which the -1 lengths need.
bool number(std::string_view text, long long& value)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

enum class Parse { Done,
    NeedMore,
    Malformed };

Parse parse(std::string_view data, std::size_t& pos, RespValue& out, int depth)
{
    if (depth > maxDepth)
        return Parse::Malformed;
    if (pos >= data.size())
        return Parse::NeedMore;
    char kind = data[pos++];
    std::optional<std::string_view> head = line(data, pos);
    if (!head)
        return Parse::NeedMore;
    switch (kind) {
        case '+':
            out.type = RespValue::Type::Simple;
            out.text.assign(*head);
            return Parse::Done;
        case '-':
            out.type = RespValue::Type::Error;
            out.text.assign(*head);
            return Parse::Done;
        case ':':
            out.type = RespValue::Type::Integer;
            return number(*head, out.integer) ? Parse::Done : Parse::Malformed;
        case '$': {
            long long length = 0;
            if (!number(*head, length) || length < -1 || length > maxBulk)
                return Parse::Malformed;
            // Length -1 is the null string and has no body or closing CRLF, unlike length 0, which
            // is an empty Bulk.
            if (length == -1) {
                out.type = RespValue::Type::Nil;
                return Parse::Done;
            }
            std::size_t n = static_cast<std::size_t>(length);
            // The body and its CRLF must both be there. For "$5\r\nhello\r\n" pos is 4 after the
            // header, so 5 + 2 = 7 bytes are needed and pos ends at 11. The bound on length keeps
            // n + 2 from wrapping.
            if (data.size() - pos < n + 2)
                return Parse::NeedMore;
            if (data.substr(pos + n, 2) != "\r\n")
                return Parse::Malformed;
            out.type = RespValue::Type::Bulk;
            out.text.assign(data.substr(pos, n));
            pos += n + 2;
            return Parse::Done;
        }
        case '*': {
            long long count = 0;
            if (!number(*head, count) || count < -1 || count > maxItems)
                return Parse::Malformed;
            if (count == -1) {
                out.type = RespValue::Type::Nil;
                return Parse::Done;
            }
            out.type = RespValue::Type::Array;
            out.items.clear();
            // Items are added as they parse, with no reserve from count, so a header announcing
            // millions of elements costs no memory by itself.
            for (long long i = 0; i < count; ++i) {
                RespValue item;
                Parse p = parse(data, pos, item, depth + 1);
                if (p != Parse::Done)
                    return p;
                out.items.push_back(std::move(item));
            }
            return Parse::Done;
        }
        default: return Parse::Malformed;
    }
}

}  // namespace

// Lengths count bytes, so an argument may itself contain CRLF or zero bytes. {"GET", "k"} becomes
// "*2\r\n$3\r\nGET\r\n$1\r\nk\r\n".
void appendCommand(std::string& out, const std::vector<std::string_view>& args)
{
    out += '*';
    out += std::to_string(args.size());
    out += "\r\n";
    for (std::string_view arg : args) {
        out += '$';
        out += std::to_string(arg.size());
        out += "\r\n";
        out += arg;
        out += "\r\n";
    }
}

std::optional<RespValue> parseReply(std::string_view data, std::size_t& consumed, bool& malformed)
{
    malformed = false;
    std::size_t pos = 0;
    RespValue value;
    switch (parse(data, pos, value, 0)) {
        // consumed is written only here; in the other cases it keeps the caller's value.
        case Parse::Done: consumed = pos; return value;
        case Parse::NeedMore: return std::nullopt;
        case Parse::Malformed: malformed = true; return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tessarion::hubserver
