// Routing of the hub: channels and relaying.
#include "Hub.h"

#include "base/Verify.h"
#include "hub/HubPoruke.h"

namespace tessarion::hubserver {

Hub::Hub(Options options)
    : answers_(std::move(options), presence_, [this](ClientId to, std::string_view payload) { send(to, payload); })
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
    std::vector<Member>& members = channel->second;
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
        channels_.erase(channel);
    }
    client.channel.clear();
    client.id.clear();
    client.language.clear();
}

bool Hub::subscribe(ClientId clientId, std::string_view channelText)
{
    std::string_view name = HubPoruke::ImeKanala(channelText);
    if (name.empty())
        return false;
    Client& joining = client(clientId);
    leaveChannel(joining, clientId);

    joining.channel.assign(name);
    joining.id.assign(HubPoruke::Polje(channelText, 1).value_or(""));
    auto [channel, opened] = channels_.try_emplace(joining.channel);
    std::vector<Member>& members = channel->second;
    if (opened && cluster_)
        cluster_->channelOpened(joining.channel);
    joining.slot = members.size();
    members.push_back(Member{clientId, joining.receiver});
    if (isPresence(joining)) {
        joining.language.assign(HubPoruke::Polje(channelText, 2).value_or(""));
        presence_.join(joining.id, joining.language);
    }
    return true;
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
    const std::string& framed = frame(payload);
    const std::vector<Member>& members = found->second;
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
    for (const Member& member : members)
        member.receiver->deliver(framed);
}

void Hub::joinCluster(ClusterPort& port, SharedPairing& pairing)
{
    cluster_ = &port;
    answers_.sharePairing(pairing);
}

void Hub::relayFromCluster(std::string_view channel, std::string_view payload)
{
    relay(std::string(channel), payload);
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
    for (const auto& [name, members] : channels_)
        names.push_back(name);
    return names;
}

PublishResult Hub::publish(ClientId clientId, std::string_view payload)
{
    const Client& from = client(clientId);
    if (std::optional<PublishResult> answered = answers_.handle({clientId, from.channel, from.id}, payload))
        return *answered;
    if (from.channel.empty())
        return PublishResult::Dropped;
    // Field 1 of every player-to-player payload is the sender's id: it must be the id this connection
    // subscribed with. Acknowledgements carry the acknowledged payload instead and pass as they are.
    if (HubPoruke::Kod(payload) != HubPoruke::JPr && HubPoruke::Polje(payload, 1) != std::string_view(from.id))
        return PublishResult::Dropped;
    relay(from.channel, payload);
    if (cluster_)
        cluster_->relayed(from.channel, payload);
    return PublishResult::Relayed;
}

}  // namespace tessarion::hubserver
