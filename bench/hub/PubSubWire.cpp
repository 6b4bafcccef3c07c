// Hub framing, RESP and the NATS protocol for the benchmark clients.
#include "PubSubWire.h"

#include <charconv>

namespace hubbench {

namespace {

// cutHub ends a frame at the first end marker it finds, so a payload must not contain that marker
// itself.
constexpr std::string_view hubStart = "__J2P__";
constexpr std::string_view hubEnd = "__J3K__";
// Doubles as the NATS subject in subscribe() and publish(); the hub subscription uses benchChannel
// instead.
constexpr std::string_view redisChannel = "bench";

// The length counts bytes of the text without the closing CRLF: "PING" becomes "$4\r\nPING\r\n".
std::string bulk(std::string_view text)
{
    std::string out = "$";
    out += std::to_string(text.size());
    out += "\r\n";
    out += text;
    out += "\r\n";
    return out;
}

// One RESP line ("+OK", ":3", "$5", "*3") at the front: the text after the type byte, and the length used.
bool line(std::string_view data, std::size_t& used, std::string_view& text)
{
    // No CRLF means the line is still incomplete, and both outputs stay untouched. For
    // "$5\r\nhello\r\n" the CRLF is at 2, so text is "5" and used is 4, which leaves the caller at
    // "hello".
    std::size_t end = data.find("\r\n");
    if (end == std::string_view::npos)
        return false;
    text = data.substr(1, end - 1);
    used = end + 2;
    return true;
}

long long number(std::string_view text)
{
    long long value = 0;
    // from_chars leaves value alone when it fails, so text without a leading number, or one out of
    // range, yields 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

const char* peerName(Peer peer)
{
    switch (peer) {
        case Peer::Hub: return "tessarion-hub";
        case Peer::Redis: return "redis";
        case Peer::Nats: return "nats";
    }
    return "?";
}

std::string PubSubWire::hello() const
{
    // Without "verbose", NATS confirms nothing but PING; the server's INFO line arrives first.
    return peer_ == Peer::Nats ? R"(CONNECT {"verbose":false,"pedantic":false})"
                                 "\r\n"
                               : "";
}

std::string PubSubWire::subscribe(std::string_view id) const
{
    if (peer_ == Peer::Hub)
        return "__SUB__" + std::string(benchChannel) + "|" + std::string(guestPrefix) + std::string(id) +
            "__ENDSUB__";
    if (peer_ == Peer::Nats)
        return "SUB " + std::string(redisChannel) + " 1\r\n";
    return "*2\r\n" + bulk("SUBSCRIBE") + bulk(redisChannel);
}

std::string PubSubWire::publish(std::string_view payload) const
{
    if (peer_ == Peer::Hub)
        return std::string(hubStart) + std::string(payload) + std::string(hubEnd);
    // The size covers the payload only, not the CRLF after it: "abc" is sent as "PUB bench
    // 3\r\nabc\r\n".
    if (peer_ == Peer::Nats)
        return "PUB " + std::string(redisChannel) + " " + std::to_string(payload.size()) + "\r\n" +
            std::string(payload) + "\r\n";
    return "*3\r\n" + bulk("PUBLISH") + bulk(redisChannel) + bulk(payload);
}

std::string PubSubWire::ping() const
{
    if (peer_ == Peer::Hub)
        return std::string(hubStart) + "BIbench" + std::string(hubEnd);
    if (peer_ == Peer::Nats)
        return "PING\r\n";
    // A subscribed RESP2 connection may send PING; the answer is a two-element array.
    return "*1\r\n" + bulk("PING");
}

std::string PubSubWire::payloadPrefix(std::string_view id) const
{
    return peer_ == Peer::Hub ? "Tu|" + std::string(guestPrefix) + std::string(id) + "|" : std::string();
}

// Returns the bytes consumed, or 0 while the end marker has not arrived. The data must begin at a
// start marker, since its length is skipped without a comparison. For "__J2P__abc__J3K__" the end
// marker is at 10, the body is "abc" and the result is 17. The payload is a view into data, so it
// lives only as long as that buffer.
std::size_t MessageCutter::cutHub(std::string_view data, std::string_view& payload, bool& other) const
{
    std::size_t end = data.find(hubEnd);
    if (end == std::string_view::npos)
        return 0;
    std::string_view body = data.substr(hubStart.size(), end - hubStart.size());
    if (body.substr(0, 3) == "BI|")
        other = true;
    else
        payload = body;
    return end + hubEnd.size();
}

// Walks a whole reply before reporting its length. A 0 part way through discards the progress, so
// the next call has to start from the same first byte with more data behind it.
std::size_t MessageCutter::cutRedis(std::string_view data, std::string_view& payload, bool& other) const
{
    std::size_t used = 0;
    std::string_view head;
    if (!line(data, used, head))
        return 0;
    if (data[0] != '*') {
        other = true;  // ":N" publish reply, "+PONG"
        return used;
    }
    long long count = number(head);
    std::string_view first;
    for (long long i = 0; i < count; ++i) {
        std::size_t n = 0;
        std::string_view text;
        if (!line(data.substr(used), n, text))
            return 0;
        char type = data[used];
        used += n;
        std::string_view value = text;
        if (type == '$') {
            long long length = number(text);
            // The 2 is the CRLF that closes a bulk string. It must have arrived too, or the next
            // cut would start on it.
            if (data.size() < used + static_cast<std::size_t>(length) + 2)
                return 0;
            value = data.substr(used, static_cast<std::size_t>(length));
            used += static_cast<std::size_t>(length) + 2;
        }
        if (i == 0)
            first = value;
        // A delivery is the array "message", channel, payload, so the payload is element 2.
        if (i == 2 && first == "message")
            payload = value;
    }
    // Subscribe confirmations, the array answer to PING and empty arrays end here, consumed but
    // without a payload.
    if (first != "message")
        other = true;
    return used;
}

std::size_t MessageCutter::cutNats(std::string_view data, std::string_view& payload, bool& other) const
{
    std::size_t end = data.find("\r\n");
    if (end == std::string_view::npos)
        return 0;
    std::string_view head = data.substr(0, end);
    if (head.substr(0, 4) != "MSG ") {
        other = true;  // INFO, PONG, +OK, PING
        return end + 2;
    }
    // "MSG <subject> <sid> [reply-to] <bytes>": the size is the last word.
    std::size_t space = head.rfind(' ');
    std::size_t length = static_cast<std::size_t>(number(head.substr(space + 1)));
    // Header and body are consumed together or not at all. For "MSG bench 1 5\r\nhello\r\n" end is
    // 13 and length 5, so 22 bytes are needed and the payload starts at 15.
    if (data.size() < end + 2 + length + 2)
        return 0;
    payload = data.substr(end + 2, length);
    return end + 2 + length + 2;
}

}  // namespace hubbench
