// Pairs searchers on a matchmaking channel from their "MO" requests (own level, level range sought), and
// the two friends of a friend channel.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarion::hubserver {

using ClientId = std::uint64_t;

class Matchmaker {
public:
    struct Searcher {
        ClientId client = 0;
        std::string id;
        int level = 0;
        int range = 0;
    };
    struct Pair {
        Searcher first;   // the one that waited longer: "A" of the pairing, who generates the boards
        Searcher second;  // the newcomer: "B"
    };

    // A request of `searcher` on the queue `channel`. Any earlier request of the same client (on any queue)
    // is withdrawn first, so a new range replaces the old one. Two searchers match when the difference of
    // their levels lies within both ranges and their ids differ; the one waiting longest wins. Returns the
    // pair (both then leave the queue) or nothing (the searcher waits at the end of the queue).
    // Cost: linear in the length of that channel's queue.
    // On a friend channel (IS_PMatch + inviter id + invitee id) levels do not count: two searchers match
    // when their ids, one after the other in either order, spell the pair.
    std::optional<Pair> offer(std::string_view channel, Searcher searcher);

    // The pair text (inviter id + invitee id) of a friend channel, or (A + B) of a rematch channel
    // (IS_RMatch + A + B + "#" + room); nothing for other channels.
    static std::optional<std::string_view> friendPair(std::string_view channel);
    // Whether two searchers of one channel may be paired.
    static bool fit(const Searcher& a, const Searcher& b, std::optional<std::string_view> friends);

    // Removes the client's waiting request, if any (disconnect, new subscription). O(1).
    void withdraw(ClientId client);

    std::size_t waiting() const { return where_.size(); }

private:
    using Queue = std::list<Searcher>;
    struct Place {
        std::unordered_map<std::string, Queue>::iterator queue;
        Queue::iterator entry;
    };
    void remove(Place place);

    std::unordered_map<std::string, Queue> queues_;
    std::unordered_map<ClientId, Place> where_;
};

}  // namespace tessarion::hubserver
