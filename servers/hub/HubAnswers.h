// The hub's own answers: online counts ("BI" + language), players online ("PR"), matchmaking ("MO") and
// the pairing of friends, kept apart from relaying. Requests are answered to the asker only and never
// relayed.
#pragma once

#include "Matchmaker.h"
#include "Presence.h"
#include "common/Tickets.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarion::hubserver {

// What the hub did with a published payload.
enum class PublishResult {
    Relayed,      // sent to every subscriber of the publisher's channel, the publisher included
    Answered,     // a request to the hub ("BI…", "PR"), answered to the publisher only
    KeepAlive,    // "OV"
    Matchmaking,  // "MO": queued, or paired and "MPo" sent to both
    Ticket,       // "Ulaz": the connection's id proven, or the ticket refused; never relayed
    Dropped,      // not relayed; see the reasons in the README (no channel, forged hub answer, wrong sender,
                  // "PR" asked too often or not on the presence channel, presence payload for nobody)
};

// Matchmaking queues shared by the nodes of a cluster; pairings are announced by the implementation.
class SharedPairing {
public:
    virtual ~SharedPairing() = default;
    // False when the shared queues cannot be reached now (the node then pairs its own searchers alone).
    virtual bool offer(std::string_view channel, const Matchmaker::Searcher& searcher) = 0;
    virtual void withdraw(ClientId client) = 0;
};

class HubAnswers {
public:
    using Clock = std::chrono::steady_clock;
    struct Options {
        int announcedVersion = 2;
        // A fresh room text for every pairing; must be unguessable in production.
        std::function<std::string()> newRoom;
        // "PR" is answered at most once per connection in this time (the game asks at most every 31 s).
        std::chrono::milliseconds playersOnlineInterval{5000};
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
        // Signs the match tickets of pairings and checks the tickets connections present; required.
        std::shared_ptr<const servers::Tickets> tickets;
        // Unix seconds, for tickets.
        std::function<std::int64_t()> unixNow = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    };
    // Who asks: the connection and what it subscribed with (empty views before any subscription).
    struct Asker {
        ClientId client = 0;
        std::string_view channel;
        std::string_view id;
    };
    // Hands a payload to one connection; must not call back into the answers.
    using Send = std::function<void(ClientId, std::string_view payload)>;

    HubAnswers(Options options, const Presence& presence, Send send);

    // Handles the payload when it is addressed to the hub ("OV", "BI…", "PR", "MO", or a forged hub answer).
    // Returns nothing when it is for relaying.
    std::optional<PublishResult> handle(const Asker& asker, std::string_view payload);
    // A subscription to a friend channel (IS_PMatch + inviter + invitee) asks to be paired with the other
    // of that pair; both get "MPo" once both are there.
    void pairFriends(ClientId client, std::string_view channel, std::string_view id, int level);
    // The "MPo" for a pairing found on `channel`: a fresh room and the match ticket for it. `waited` is
    // A on a matchmaking channel; on a friend channel A is the inviter, whichever waited.
    std::string pairingAnswer(std::string_view channel, std::string_view waited, std::string_view newcomer) const;
    const servers::Tickets& tickets() const { return *options_.tickets; }
    std::int64_t unixNow() const { return options_.unixNow(); }
    // The connection left its channel (new subscription): its matchmaking request is withdrawn.
    void leftChannel(ClientId client);
    // The connection is gone.
    void forget(ClientId client);

    // From now on "MO" requests go to the shared queues instead of this node's own.
    void sharePairing(SharedPairing& shared) { shared_ = &shared; }

    // Searchers waiting in this node's own queues.
    std::size_t searchersWaiting() const { return matchmaker_.waiting(); }

private:
    PublishResult playersOnline(const Asker& asker);
    PublishResult matchmaking(const Asker& asker, std::string_view payload);
    // Queues the searcher, in the cluster's shared queues when they answer, and announces a pairing.
    void offer(std::string_view channel, Matchmaker::Searcher searcher);

    Options options_;
    const Presence& presence_;
    Send send_;
    Matchmaker matchmaker_;
    SharedPairing* shared_ = nullptr;
    std::unordered_map<ClientId, Clock::time_point> lastPlayersOnline_;
    // The "PR" answer, rebuilt only when the ids online changed.
    std::string playersOnlineAnswer_;
    std::optional<std::uint64_t> answerRevision_;
};

}  // namespace tessarion::hubserver
