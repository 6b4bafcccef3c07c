// Tickets that the servers sign with the secret shared by the backend and every hub node (never the
// game's own signing key, which every copy of the game carries), and check without asking each other.
//
// A hub ticket names a player for a few minutes: the backend gives it to a logged-in player, the hub
// lets a connection that presents it subscribe under that player's id.
//   text: id + "|" + expiry (unix seconds) + "|" + mac
// A match ticket names one match: the hub gives it to both players when it hands out their room, the
// backend takes one match score per ticket and player.
//   text: room + "|" + id A + "|" + id B + "|" + start (unix seconds) + "|" + mac
// mac is HMAC-SHA256 under the shared secret, as 64 lower-case hex digits, over the fields before it
// with a prefix naming the kind ("hub|" or "match|"), so one kind never passes for the other. Ids never
// hold "|" (account names and guest ids are cleaned of it), so the fields split unambiguously.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessarion::servers {

struct HubTicket {
    std::string id;
    std::int64_t expiry = 0;
};

struct MatchTicket {
    std::string room;
    std::string idA;
    std::string idB;
    std::int64_t start = 0;
};

class Tickets {
public:
    // How long a hub ticket is valid after it is signed.
    static constexpr std::int64_t hubTicketSeconds = 600;
    // How long a match ticket is accepted after the match started.
    static constexpr std::int64_t matchTicketSeconds = 24 * 3600;
    // The longest ticket text either kind can have (ids and rooms are short); longer input is refused
    // before any work.
    static constexpr std::size_t longestTicket = 512;

    // secret must not be empty; it is kept only here and never logged.
    explicit Tickets(std::string secret);

    std::string signHub(std::string_view id, std::int64_t now) const;
    // The ticket when text is one this secret signed, its id is not empty and it has not expired at
    // now (nor expires implausibly far after it); otherwise nothing. Never throws, whatever text is.
    std::optional<HubTicket> readHub(std::string_view text, std::int64_t now) const;

    std::string signMatch(std::string_view room, std::string_view idA, std::string_view idB,
        std::int64_t start) const;
    // The ticket when text is one this secret signed, started no later than a minute after now and no
    // earlier than matchTicketSeconds before it; otherwise nothing.
    std::optional<MatchTicket> readMatch(std::string_view text, std::int64_t now) const;

    // HMAC-SHA256 of text under the secret, 64 lower-case hex digits.
    std::string mac(std::string_view text) const;
    // True when given is mac(text); constant time in the digits.
    bool macMatches(std::string_view text, std::string_view given) const;

private:
    // The HMAC state with the secret already taken in: a mac then hashes only the text (half the work of
    // starting from the secret each time). Shared by copies; never changed after construction.
    struct Keyed;
    std::shared_ptr<const Keyed> keyed_;
};

}  // namespace tessarion::servers
