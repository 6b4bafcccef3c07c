// Proof-of-work challenges for sign-ups, harder as the service's sign-up pace passes its burst.
#include "SignUpGate.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <vector>

namespace tessarion::backend {

namespace {

using std::chrono::milliseconds;

// Keys of the counts; the letter keeps them apart from the login limits' keys.
constexpr std::string_view paceKey = "g|sign-ups";
std::string usedKey(std::string_view random) { return "w|" + std::string(random); }

// Keeps a challenge's mac apart from those of the servers' tickets.
constexpr std::string_view macPrefix = "sign-up|";
// A challenge this many bits easier than the service asks now still passes: it may have been fetched
// just before the pace rose.
constexpr int slackBits = 2;
constexpr std::size_t randomBytes = 16;

bool isLowerHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::int64_t> plainNumber(std::string_view text, std::size_t longest)
{
    if (text.empty() || text.size() > longest) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::vector<std::string_view> fields(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

}  // namespace

SignUpGate::SignUpGate(LimitStore& store, const servers::Tickets& tickets, SignUpPace pace,
    std::function<Clock::time_point()> now)
    : store_(store),
      tickets_(tickets),
      pace_(pace),
      now_(std::move(now))
{
}

std::int64_t SignUpGate::nowMs() const
{
    return std::chrono::duration_cast<milliseconds>(now_().time_since_epoch()).count();
}

std::int64_t SignUpGate::backlog(const LimitEntry& entry, std::int64_t now) const
{
    // pace_.perMinute sign-ups a minute is as many thousandths of one per 60 ms.
    const std::int64_t paidBack = std::max<std::int64_t>(0, now - entry.lastMs) * pace_.perMinute / 60;
    return std::max<std::int64_t>(0, entry.count - paidBack);
}

int SignUpGate::bitsFor(std::int64_t backlogMilli) const
{
    // Whether the next sign-up, counted in, goes past the burst; then by how many doublings.
    const std::int64_t burstMilli = std::int64_t{pace_.burst} * 1000;
    const std::int64_t withNext = backlogMilli + 1000;
    if (withNext <= burstMilli) return 0;
    int bits = firstBits;
    for (std::int64_t level = burstMilli * 2; level <= withNext && bits < pace_.largestBits; level *= 2) bits += 2;
    return std::min(bits, pace_.largestBits);
}

int SignUpGate::difficulty()
{
    const std::int64_t now = nowMs();
    return bitsFor(backlog(store_.read(paceKey), now));
}

std::string SignUpGate::challenge()
{
    const std::int64_t now = nowMs();
    std::array<unsigned char, randomBytes> random{};
    randombytes_buf(random.data(), random.size());
    std::array<char, randomBytes * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), random.data(), random.size());
    const std::string body = std::to_string(now / 1000 + pace_.challengeLife.count()) + "|" + hex.data() + "|" + std::to_string(difficulty());
    return body + "|" + tickets_.mac(std::string(macPrefix) + body);
}

int SignUpGate::zeroBitsOfHash(std::string_view text)
{
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
    int bits = 0;
    for (const unsigned char byte : digest) {
        if (byte != 0) return bits + std::countl_zero(byte);
        bits += 8;
    }
    return bits;
}

bool SignUpGate::admit(std::optional<std::string_view> challenge, std::optional<std::string_view> nonce)
{
    const std::int64_t now = nowMs();
    if (challenge.has_value() != nonce.has_value()) return false;
    if (challenge ? !solved(*challenge, *nonce, now) : difficulty() > 0) return false;
    count(now);
    return true;
}

bool SignUpGate::solved(std::string_view challenge, std::string_view nonce, std::int64_t now)
{
    if (challenge.size() > servers::Tickets::longestTicket || nonce.empty() || nonce.size() > longestNonce || !isLowerHex(nonce)) return false;
    const auto parts = fields(challenge);
    if (parts.size() != 4 || parts[1].size() != randomBytes * 2 || !isLowerHex(parts[1])) return false;
    const auto expiry = plainNumber(parts[0], 12);
    const auto bits = plainNumber(parts[2], 3);
    if (!expiry || !bits || *expiry * 1000 < now || *expiry > now / 1000 + pace_.challengeLife.count() + 60) return false;
    const std::string_view body = challenge.substr(0, challenge.size() - parts[3].size() - 1);
    if (!tickets_.macMatches(std::string(macPrefix) + std::string(body), parts[3])) return false;
    if (*bits + slackBits < difficulty()) return false;
    if (zeroBitsOfHash(std::string(challenge) + std::string(nonce)) < *bits) return false;

    // Used up once, and remembered until it expires; a store that fails refuses.
    bool fresh = false;
    store_.update(usedKey(parts[1]), now, [&](LimitEntry& entry) {
        fresh = entry.count == 0;
        entry.count = 1;
        entry.lastMs = now;
        entry.expiresMs = *expiry * 1000;
    });
    return fresh;
}

void SignUpGate::count(std::int64_t now)
{
    store_.update(paceKey, now, [&](LimitEntry& entry) {
        entry.count = static_cast<int>(std::min<std::int64_t>(backlog(entry, now) + 1000, std::int64_t{1} << 30));
        entry.lastMs = now;
        entry.expiresMs = now + std::int64_t{entry.count} * 60 / std::max(1, pace_.perMinute) + 1;
    });
}

}  // namespace tessarion::backend
