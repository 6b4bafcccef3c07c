// Hub and match tickets signed with the servers' shared secret.
#include "Tickets.h"

#include "Digest.h"

#include "base/Verify.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <vector>

namespace tessarion::servers {

namespace {

constexpr std::string_view hubPrefix = "hub|";
constexpr std::string_view matchPrefix = "match|";
// A clock a minute fast on one server must not refuse what another just signed.
constexpr std::int64_t clockSlack = 60;

std::vector<std::string_view> fields(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

std::optional<std::int64_t> unixSeconds(std::string_view text)
{
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The text before the last "|" (what the mac covers) and the mac after it.
std::pair<std::string_view, std::string_view> splitMac(std::string_view text)
{
    const std::size_t bar = text.rfind('|');
    if (bar == std::string_view::npos) return {};
    return {text.substr(0, bar), text.substr(bar + 1)};
}

}  // namespace

struct Tickets::Keyed {
    crypto_auth_hmacsha256_state state;
};

Tickets::Tickets(std::string secret)
{
    VERIFY(!secret.empty(), "the shared server secret must not be empty");
    VERIFY(sodium_init() >= 0, "libsodium starts");
    auto keyed = std::make_shared<Keyed>();
    crypto_auth_hmacsha256_init(&keyed->state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    sodium_memzero(secret.data(), secret.size());
    keyed_ = std::move(keyed);
}

std::string Tickets::mac(std::string_view text) const
{
    crypto_auth_hmacsha256_state state = keyed_->state;
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> digest{};
    crypto_auth_hmacsha256_final(&state, digest.data());
    return toHex(digest.data(), digest.size());
}

bool Tickets::macMatches(std::string_view text, std::string_view given) const
{
    return equalInConstantTime(mac(text), given);
}

std::string Tickets::signHub(std::string_view id, std::int64_t now) const
{
    std::string body = std::string(id) + "|" + std::to_string(now + hubTicketSeconds);
    const std::string signature = mac(std::string(hubPrefix) + body);
    return body + "|" + signature;
}

std::optional<HubTicket> Tickets::readHub(std::string_view text, std::int64_t now) const
{
    if (text.size() > longestTicket) return std::nullopt;
    const auto [body, given] = splitMac(text);
    const auto parts = fields(body);
    if (parts.size() != 2 || parts[0].empty()) return std::nullopt;
    const auto expiry = unixSeconds(parts[1]);
    if (!expiry || *expiry <= now || *expiry > now + hubTicketSeconds + clockSlack) return std::nullopt;
    if (!macMatches(std::string(hubPrefix) + std::string(body), given)) return std::nullopt;
    return HubTicket{std::string(parts[0]), *expiry};
}

std::string Tickets::signMatch(std::string_view room, std::string_view idA, std::string_view idB,
    std::int64_t start) const
{
    std::string body = std::string(room) + "|" + std::string(idA) + "|" + std::string(idB) + "|" + std::to_string(start);
    const std::string signature = mac(std::string(matchPrefix) + body);
    return body + "|" + signature;
}

std::optional<MatchTicket> Tickets::readMatch(std::string_view text, std::int64_t now) const
{
    if (text.size() > longestTicket) return std::nullopt;
    const auto [body, given] = splitMac(text);
    const auto parts = fields(body);
    if (parts.size() != 4 || parts[0].empty() || parts[1].empty() || parts[2].empty()) return std::nullopt;
    const auto start = unixSeconds(parts[3]);
    if (!start || *start > now + clockSlack || *start < now - matchTicketSeconds) return std::nullopt;
    if (!macMatches(std::string(matchPrefix) + std::string(body), given)) return std::nullopt;
    return MatchTicket{std::string(parts[0]), std::string(parts[1]), std::string(parts[2]), *start};
}

}  // namespace tessarion::servers
