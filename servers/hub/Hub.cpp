// Routing of the hub: channels, presence answers, matchmaking, relaying.
#include "Hub.h"

#include "hub/HubPoruke.h"

#include <cassert>
#include <charconv>
#include <unordered_set>

namespace tessarion::hubserver {

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isMatchmakingChannel(std::string_view channel)
{
    return startsWith(channel, HubPoruke::kanalKlasicna) || startsWith(channel, HubPoruke::kanalZabavna);
}

// A non-negative decimal without sign; levels and ranges are small.
std::optional<int> parseCount(std::optional<std::string_view> field)
{
    if (!field || field->empty())
        return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(field->data(), field->data() + field->size(), value);
    if (ec != std::errc{} || end != field->data() + field->size() || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

Hub::Hub(Options options) : options_(std::move(options))
{
    assert(options_.newRoom && "Hub needs a room generator");
}

void Hub::connect(ClientId client, Receiver& receiver)
{
    clients_[client].receiver = &receiver;
}

void Hub::disconnect(ClientId clientId)
{
    auto found = clients_.find(clientId);
    if (found == clients_.end())
        return;
    leaveChannel(found->second, clientId);
    clients_.erase(found);
}

bool Hub::isPresence(const Client& client) const
{
    return client.channel == HubPoruke::kanalPrisustva;
}

void Hub::leaveChannel(Client& client, ClientId clientId)
{
    matchmaker_.withdraw(clientId);
    if (client.channel.empty())
        return;
    if (isPresence(client)) {
        auto lang = presenceByLanguage_.find(client.language);
        if (lang != presenceByLanguage_.end() && --lang->second == 0)
            presenceByLanguage_.erase(lang);
    }
    auto channel = channels_.find(client.channel);
    assert(channel != channels_.end() && "a subscribed client's channel must exist");
    std::vector<Member>& members = channel->second;
    // Swap-remove: delivery order to each receiver does not depend on the member order.
    Member moved = members.back();
    members[client.slot] = moved;
    clients_.at(moved.id).slot = client.slot;
    members.pop_back();
    if (members.empty())
        channels_.erase(channel);
    client.channel.clear();
    client.id.clear();
    client.language.clear();
}

bool Hub::subscribe(ClientId clientId, std::string_view channelText)
{
    std::string_view name = HubPoruke::ImeKanala(channelText);
    if (name.empty())
        return false;
    auto found = clients_.find(clientId);
    assert(found != clients_.end() && "subscribe from a client that never connected");
    Client& client = found->second;
    leaveChannel(client, clientId);

    client.channel.assign(name);
    client.id.assign(HubPoruke::Polje(channelText, 1).value_or(""));
    std::vector<Member>& members = channels_[client.channel];
    client.slot = members.size();
    members.push_back(Member{clientId, client.receiver});
    if (isPresence(client)) {
        client.language.assign(HubPoruke::Polje(channelText, 2).value_or(""));
        ++presenceByLanguage_[client.language];
    }
    return true;
}

std::size_t Hub::playersOnline() const
{
    auto channel = channels_.find(std::string(HubPoruke::kanalPrisustva));
    return channel == channels_.end() ? 0 : channel->second.size();
}

std::size_t Hub::playersOnline(std::string_view language) const
{
    auto found = presenceByLanguage_.find(std::string(language));
    return found == presenceByLanguage_.end() ? 0 : found->second;
}

const std::string& Hub::frame(std::string_view payload)
{
    frame_.clear();
    frame_ += HubPoruke::porukaPocetak;
    frame_ += payload;
    frame_ += HubPoruke::porukaKraj;
    return frame_;
}

void Hub::send(const Client& client, std::string_view payload)
{
    client.receiver->deliver(frame(payload));
}

void Hub::relay(const Client& from, std::string_view payload)
{
    const std::string& framed = frame(payload);
    for (const Member& member : channels_.at(from.channel))
        member.receiver->deliver(framed);
}

PublishResult Hub::publish(ClientId clientId, std::string_view payload)
{
    auto found = clients_.find(clientId);
    assert(found != clients_.end() && "publish from a client that never connected");
    const Client& client = found->second;
    std::string_view code = HubPoruke::Kod(payload);
    bool hasFields = payload.size() > code.size();

    if (code == HubPoruke::OV)
        return PublishResult::KeepAlive;
    // "BI" and "PR" with fields are the hub's own answers: only the hub may say them, since every client
    // believes them (the version in "BI" decides whether the game offers an update).
    if (code == HubPoruke::PR) {
        if (hasFields)
            return PublishResult::Dropped;
        std::vector<std::string> ids;
        if (auto presence = channels_.find(std::string(HubPoruke::kanalPrisustva)); presence != channels_.end()) {
            std::unordered_set<std::string_view> seen;
            for (const Member& member : presence->second) {
                const std::string& id = clients_.at(member.id).id;
                if (seen.insert(id).second)
                    ids.push_back(id);
            }
        }
        send(client, HubPoruke::OdgovorPR(ids));
        return PublishResult::Answered;
    }
    if (startsWith(code, HubPoruke::BI)) {
        if (code == HubPoruke::BI)
            return PublishResult::Dropped;
        std::string_view language = code.substr(HubPoruke::BI.size());
        send(client, HubPoruke::OdgovorBI(playersOnline(), options_.announcedVersion, playersOnline(language)));
        return PublishResult::Answered;
    }
    // Pairings come from the hub only; a forged one could pull players into a stranger's room.
    if (code == HubPoruke::MPo || client.channel.empty())
        return PublishResult::Dropped;
    if (code == HubPoruke::MO)
        return matchmaking(clientId, client, payload);
    // Field 1 of every player-to-player payload is the sender's id: it must be the id this connection
    // subscribed with. Acknowledgements carry the acknowledged payload instead and pass as they are.
    if (code != HubPoruke::JPr && HubPoruke::Polje(payload, 1) != std::string_view(client.id))
        return PublishResult::Dropped;
    relay(client, payload);
    return PublishResult::Relayed;
}

PublishResult Hub::matchmaking(ClientId clientId, const Client& client, std::string_view payload)
{
    std::optional<int> level = parseCount(HubPoruke::Polje(payload, 2));
    std::optional<int> range = parseCount(HubPoruke::Polje(payload, 3));
    if (!isMatchmakingChannel(client.channel) || HubPoruke::Polje(payload, 1) != std::string_view(client.id) ||
        !level || !range)
        return PublishResult::Dropped;

    std::optional<Matchmaker::Pair> pair =
        matchmaker_.offer(client.channel, Matchmaker::Searcher{clientId, client.id, *level, *range});
    if (pair) {
        // Only the two players learn the room; everybody else on the channel could otherwise join it.
        std::string answer = HubPoruke::OdgovorMPo(pair->first.id, pair->second.id, options_.newRoom());
        send(clients_.at(pair->first.client), answer);
        send(clients_.at(pair->second.client), answer);
    }
    return PublishResult::Matchmaking;
}

}  // namespace tessarion::hubserver
