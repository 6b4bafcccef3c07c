// Routing of the hub: channels, tickets and relaying.
#include "Hub.h"

#include "RoomName.h"

#include "base/Verify.h"
#include "hub/HubPoruke.h"

#include <algorithm>
#include <charconv>

namespace tessarion::hubserver {

namespace {

constexpr std::string_view guestPrefix = "gst_";

bool isGuest(std::string_view id)
{
    return id.starts_with(guestPrefix);
}

// The presence payloads between two players: field 2 names the addressee.
bool isAddressed(std::string_view code)
{
    return code == HubPoruke::GmZ || code == HubPoruke::CnGmZ || code == HubPoruke::OdPr || code == HubPoruke::DP;
}

int levelOf(std::optional<std::string_view> field)
{
    int level = 0;
    if (field)
        std::from_chars(field->data(), field->data() + field->size(), level);
    return std::max(level, 0);
}

}  // namespace

Hub::Hub(Options options)
    : answers_(std::move(options), presence_, [this](ClientId to, std::string_view payload) { send(to, payload); }),
      history_(newRoomName().substr(0, 12))
{
}

void Hub::connect(ClientId client, Receiver& receiver)
{
    clients_[client].receiver = &receiver;
}

Hub::Client& Hub::client(ClientId id)
{
    auto found = clients_.find(id);
    VERIFY(found != clients_.end(), "a client that never connected");
    return found->second;
}

void Hub::disconnect(ClientId clientId)
{
    auto found = clients_.find(clientId);
    if (found == clients_.end())
        return;
    leaveChannel(found->second, clientId);
    answers_.forget(clientId);
    clients_.erase(found);
}

bool Hub::isPresence(const Client& client) const
{
    return client.channel == HubPoruke::kanalPrisustva;
}

void Hub::leaveChannel(Client& client, ClientId clientId)
{
    answers_.leftChannel(clientId);
    if (client.channel.empty())
        return;
    if (isPresence(client))
        presence_.leave(client.id, client.language);
    auto channel = channels_.find(client.channel);
    VERIFY(channel != channels_.end(), "a subscribed client's channel must exist");
    std::vector<Member>& members = channel->second.members;
    auto [sameId, idEnd] = channel->second.byId.equal_range(client.id);
    for (; sameId != idEnd; ++sameId) {
        if (sameId->second == clientId) {
            channel->second.byId.erase(sameId);
            break;
        }
    }
    VERIFY(client.slot < members.size() && members[client.slot].id == clientId,
        "a subscribed client's slot must hold it in its channel");
    // Swap-remove: delivery order to each receiver does not depend on the member order.
    Member moved = members.back();
    members[client.slot] = moved;
    clients_.at(moved.id).slot = client.slot;
    members.pop_back();
    if (members.empty()) {
        if (cluster_)
            cluster_->channelClosed(channel->first);
        if (isRoom(channel->first))
            history_.emptied(channel->first, answers_.unixNow());
        channels_.erase(channel);
    }
    client.numbered = false;
    client.channel.clear();
    client.id.clear();
    client.language.clear();
}

bool Hub::heldByAnother(ClientId joining, std::string_view name, std::string_view id) const
{
    auto channel = channels_.find(std::string(name));
    if (channel != channels_.end()) {
        auto [holder, end] = channel->second.byId.equal_range(std::string(id));
        for (; holder != end; ++holder)
            if (holder->second != joining)
                return true;
    }
    // Best effort across nodes: what the other nodes told at their last heartbeat.
    return name == HubPoruke::kanalPrisustva && presence_.heldRemotely(id);
}

std::optional<SubscribeResult> Hub::refusal(ClientId joining, std::string_view name, std::string_view id,
    std::string_view channelText) const
{
    if (name.empty())
        return SubscribeResult::EmptyName;
    // Anyone knows every player's id: only a connection that proved one may subscribe under it. Guests
    // have no account to prove; their ids are held by one connection per channel instead.
    auto found = clients_.find(joining);
    VERIFY(found != clients_.end(), "a client that never connected");
    if (!isGuest(id) && (id.empty() || found->second.proven != id))
        return SubscribeResult::TicketRefused;
    const bool room = name.starts_with(HubPoruke::kanalMeca), rematch = name.starts_with(HubPoruke::kanalRevansa);
    if (room || rematch) {
        // A room holds the two players its match ticket names, nobody else; so does the rematch request
        // of that room, whose name spells the ticket's pair and room.
        std::optional<std::string_view> text = HubPoruke::OdPolja(channelText, 2);
        std::optional<servers::MatchTicket> ticket =
            text ? answers_.tickets().readMatch(*text, answers_.unixNow()) : std::nullopt;
        std::string expected = !ticket ? std::string()
            : room                     ? std::string(HubPoruke::kanalMeca) + ticket->room
                                       : std::string(HubPoruke::kanalRevansa) + ticket->idA + ticket->idB +
                std::string(HubPoruke::revansSoba) + ticket->room;
        if (!ticket || name != expected || (ticket->idA != id && ticket->idB != id))
            return SubscribeResult::TicketRefused;
    }
    // In a room the match ticket is the proof: a player coming back on a new connection takes its place
    // from the old one (which may be dead and not yet found so).
    if (isGuest(id) && !isRoom(name) && heldByAnother(joining, name, id))
        return SubscribeResult::IdTaken;
    return std::nullopt;
}

SubscribeResult Hub::subscribe(ClientId clientId, std::string_view channelText)
{
    std::string_view name = HubPoruke::ImeKanala(channelText);
    std::string_view id = HubPoruke::Polje(channelText, 1).value_or("");
    if (std::optional<SubscribeResult> refused = refusal(clientId, name, id, channelText))
        return *refused;
    Client& joining = client(clientId);
    leaveChannel(joining, clientId);
    if (isRoom(name))
        evictFromRoom(name, id, clientId);

    joining.channel.assign(name);
    joining.id.assign(id);
    auto [channel, opened] = channels_.try_emplace(joining.channel);
    std::vector<Member>& members = channel->second.members;
    if (opened && cluster_)
        cluster_->channelOpened(joining.channel);
    joining.slot = members.size();
    members.push_back(Member{clientId, joining.receiver});
    if (isRoom(name)) {
        history_.sweep(answers_.unixNow());
        history_.occupied(joining.channel);
    }
    channel->second.byId.emplace(joining.id, clientId);
    if (isPresence(joining)) {
        joining.language.assign(HubPoruke::Polje(channelText, 2).value_or(""));
        presence_.join(joining.id, joining.language);
    }
    if (Matchmaker::friendPair(name))
        answers_.pairFriends(clientId, name, id, levelOf(HubPoruke::Polje(channelText, 2)));
    return SubscribeResult::Joined;
}

const std::string& Hub::frame(std::string_view payload)
{
    frame_.clear();
    frame_ += HubPoruke::porukaPocetak;
    frame_ += payload;
    frame_ += HubPoruke::porukaKraj;
    return frame_;
}

void Hub::send(ClientId to, std::string_view payload)
{
    client(to).receiver->deliver(frame(payload));
}

void Hub::relay(const std::string& channel, std::string_view payload)
{
    auto found = channels_.find(channel);
    if (found == channels_.end())
        return;
    const std::vector<Member>& members = found->second.members;
    if (isRoom(channel)) {
        // Two players: each gets its own frame, numbered for a client that asked for numbers.
        const int number = history_.record(channel, payload);
        for (const Member& member : members)
            member.receiver->deliver(
                member.numbered ? frame(HubPoruke::Numerisana(history_.mark(), number, payload)) : frame(payload));
        return;
    }
    const std::string& framed = frame(payload);
    // Copying a frame into each receiver's output costs about a microsecond a kilobyte to memory that is
    // seldom in the cache: for a large channel one frame is shared instead. Small frames are still copied,
    // so that what a reference costs stays small beside what it stands for.
    constexpr std::size_t shareFromMembers = 16, shareFromBytes = 256;
    if (members.size() >= shareFromMembers && framed.size() >= shareFromBytes) {
        SharedFrame shared = std::make_shared<const std::string>(framed);
        for (const Member& member : members)
            member.receiver->deliverShared(shared);
        return;
    }
    // A large channel's receivers are seldom in the cache: ask for the ones a few places ahead while this
    // one is written to.
    constexpr std::size_t prefetchAhead = 8;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i + prefetchAhead < members.size())
            __builtin_prefetch(members[i + prefetchAhead].receiver);
        members[i].receiver->deliver(framed);
    }
}

void Hub::joinCluster(ClusterPort& port, SharedPairing& pairing)
{
    cluster_ = &port;
    answers_.sharePairing(pairing);
}

void Hub::relayFromCluster(std::string_view channel, std::string_view payload)
{
    if (channel == HubPoruke::kanalPrisustva)
        deliverAddressed(payload, 0);
    else if (!Matchmaker::friendPair(channel))
        relay(std::string(channel), payload);
}

PublishResult Hub::deliverAddressed(std::string_view payload, ClientId echo)
{
    if (!isAddressed(HubPoruke::Kod(payload)))
        return PublishResult::Dropped;
    std::string addressee(HubPoruke::Polje(payload, 2).value_or(""));
    auto channel = channels_.find(std::string(HubPoruke::kanalPrisustva));
    if (channel != channels_.end()) {
        auto [to, end] = channel->second.byId.equal_range(addressee);
        for (; to != end; ++to)
            if (to->second != echo)
                send(to->second, payload);
    }
    if (echo != 0)
        send(echo, payload);
    return PublishResult::Relayed;
}

void Hub::evictFromRoom(std::string_view room, std::string_view id, ClientId keep)
{
    auto channel = channels_.find(std::string(room));
    if (channel == channels_.end())
        return;
    std::vector<ClientId> old;
    auto [holder, end] = channel->second.byId.equal_range(std::string(id));
    for (; holder != end; ++holder)
        if (holder->second != keep)
            old.push_back(holder->second);
    // The old connection stays open but in no channel: what it still sends is dropped.
    for (ClientId gone : old)
        leaveChannel(client(gone), gone);
}

bool Hub::isRoom(std::string_view channel)
{
    return channel.starts_with(HubPoruke::kanalMeca);
}

PublishResult Hub::resume(Client& client, ClientId clientId, std::string_view payload)
{
    if (!isRoom(client.channel) || client.numbered)
        return PublishResult::Dropped;
    std::optional<int> after = HubPoruke::PoljeBroj(payload, 2);
    std::string_view mark = HubPoruke::Polje(payload, 1).value_or("");
    if (!after || *after < 0 || HubPoruke::Polja(payload).size() != 3)
        return PublishResult::Dropped;
    client.numbered = true;
    channels_.at(client.channel).members[client.slot].numbered = true;
    for (const RoomHistory::Entry& missed : history_.since(client.channel, mark, *after))
        send(clientId, HubPoruke::Numerisana(history_.mark(), missed.number, missed.payload));
    return PublishResult::Answered;
}

PublishResult Hub::prove(Client& client, std::string_view payload)
{
    std::optional<servers::HubTicket> ticket =
        answers_.tickets().readHub(HubPoruke::OdPolja(payload, 1).value_or(""), answers_.unixNow());
    if (ticket)
        client.proven = std::move(ticket->id);
    return PublishResult::Ticket;
}

void Hub::sendTo(ClientId to, std::string_view payload)
{
    if (clients_.contains(to))
        send(to, payload);
}

std::vector<std::string> Hub::channelNames() const
{
    std::vector<std::string> names;
    names.reserve(channels_.size());
    for (const auto& [name, channel] : channels_)
        names.push_back(name);
    return names;
}

PublishResult Hub::publish(ClientId clientId, std::string_view payload)
{
    Client& from = client(clientId);
    const std::string_view code = HubPoruke::Kod(payload);
    if (code == HubPoruke::Ulaz)
        return prove(from, payload);
    if (HubPoruke::Kod(payload) == HubPoruke::Nastavi)
        return resume(from, clientId, payload);
    // Numbers come from the hub only; a forged one could make the other player skip what it missed.
    if (HubPoruke::Kod(payload) == HubPoruke::Br)
        return PublishResult::Dropped;
    if (std::optional<PublishResult> answered = answers_.handle({clientId, from.channel, from.id}, payload))
        return *answered;
    if (from.channel.empty())
        return PublishResult::Dropped;
    // Field 1 of every player-to-player payload is the sender's id: it must be the id this connection
    // subscribed with. Acknowledgements carry the acknowledged payload instead and pass as they are.
    if (code != HubPoruke::JPr && HubPoruke::Polje(payload.substr(code.size()), 1) != std::string_view(from.id))
        return PublishResult::Dropped;
    // Friend channels are pairing requests: the subscriber hears its own echoes there, nobody else.
    if (Matchmaker::friendPair(from.channel)) {
        send(clientId, payload);
        return PublishResult::Relayed;
    }
    // The presence channel carries what one player tells another; everybody hearing everything would let
    // anyone watch whom everybody invites.
    if (isPresence(from)) {
        PublishResult result = deliverAddressed(payload, clientId);
        if (result == PublishResult::Relayed && cluster_)
            cluster_->relayed(from.channel, payload);
        return result;
    }
    relay(from.channel, payload);
    if (cluster_)
        cluster_->relayed(from.channel, payload);
    return PublishResult::Relayed;
}

}  // namespace tessarion::hubserver
