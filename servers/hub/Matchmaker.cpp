// Matchmaking queues of the hub, one per matchmaking channel.
#include "Matchmaker.h"

#include <cstdlib>

namespace tessarion::hubserver {

namespace {

// Keeps one list of searchers per channel, oldest first, and an index from each waiting client to
// its entry. offer() takes the first mutual match or appends the newcomer. Entries leave through
// remove(), which updates list and index together.
bool inRange(const Matchmaker::Searcher& a, const Matchmaker::Searcher& b)
{
    long long difference = std::llabs(static_cast<long long>(a.level) - b.level);
    return a.id != b.id && difference <= a.range && difference <= b.range;
}

}  // namespace

std::optional<Matchmaker::Pair> Matchmaker::offer(std::string_view channel, Searcher searcher)
{
    // Comes before the queue lookup because withdrawing a queue's last searcher erases the queue,
    // possibly this very one.
    withdraw(searcher.client);
    auto queue = queues_.try_emplace(std::string(channel)).first;
    for (auto it = queue->second.begin(); it != queue->second.end(); ++it) {
        if (!inRange(*it, searcher))
            continue;
        Pair pair{std::move(*it), std::move(searcher)};
        // The moved-from entry still has its client number, a plain integer, which remove() reads.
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
