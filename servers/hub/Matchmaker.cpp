// Matchmaking queues of the hub, one per matchmaking channel.
#include "Matchmaker.h"

#include "hub/HubPoruke.h"

#include <cstdlib>

namespace tessarion::hubserver {

std::optional<std::string_view> Matchmaker::friendPair(std::string_view channel)
{
    if (channel.starts_with(HubPoruke::kanalPrijatelj))
        return channel.substr(HubPoruke::kanalPrijatelj.size());
    // A rematch pairs like friends: the two players of the finished match, A first; the room after the
    // pair makes the queue that match's own.
    if (channel.starts_with(HubPoruke::kanalRevansa)) {
        std::string_view rest = channel.substr(HubPoruke::kanalRevansa.size());
        std::size_t room = rest.rfind(HubPoruke::revansSoba);
        if (room != std::string_view::npos)
            return rest.substr(0, room);
    }
    return std::nullopt;
}

bool Matchmaker::fit(const Searcher& a, const Searcher& b, std::optional<std::string_view> friends)
{
    if (a.id == b.id)
        return false;
    if (friends) {
        // The channel name joins the two ids without a separator: either order may be the one meant.
        auto spells = [&](const std::string& first, const std::string& second) {
            return friends->size() == first.size() + second.size() && friends->starts_with(first) &&
                friends->ends_with(second);
        };
        return spells(a.id, b.id) || spells(b.id, a.id);
    }
    long long difference = std::llabs(static_cast<long long>(a.level) - b.level);
    return difference <= a.range && difference <= b.range;
}

std::optional<Matchmaker::Pair> Matchmaker::offer(std::string_view channel, Searcher searcher)
{
    withdraw(searcher.client);
    std::optional<std::string_view> friends = friendPair(channel);
    auto queue = queues_.try_emplace(std::string(channel)).first;
    for (auto it = queue->second.begin(); it != queue->second.end(); ++it) {
        if (!fit(*it, searcher, friends))
            continue;
        Pair pair{std::move(*it), std::move(searcher)};
        remove(where_.at(pair.first.client));
        return pair;
    }
    ClientId client = searcher.client;
    queue->second.push_back(std::move(searcher));
    where_[client] = Place{queue, std::prev(queue->second.end())};
    return std::nullopt;
}

void Matchmaker::withdraw(ClientId client)
{
    auto found = where_.find(client);
    if (found != where_.end())
        remove(found->second);
}

void Matchmaker::remove(Place place)
{
    where_.erase(place.entry->client);
    place.queue->second.erase(place.entry);
    // An empty queue goes with its last searcher.
    if (place.queue->second.empty())
        queues_.erase(place.queue);
}

}  // namespace tessarion::hubserver
