// The hub's routing, without sockets: client <-> channel indexes, and relaying published payloads to every
// subscriber of a channel. Requests to the hub itself ("BI", "PR", "MO") go to HubAnswers.
#pragma once

#include "HubAnswers.h"
#include "Presence.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessarion::hubserver {

// One frame relayed to many receivers: they may keep a reference instead of a copy each.
using SharedFrame = std::shared_ptr<const std::string>;

// Where the routing hands the frames for one client: the server's session copies them into the
// connection's output, or keeps a reference to a shared one. Neither may call back into the Hub; the frame
// view is valid only during the call.
class Receiver {
public:
    virtual ~Receiver() = default;
    virtual void deliver(std::string_view frame) = 0;
    virtual void deliverShared(const SharedFrame& frame) { deliver(*frame); }
};

// What the routing tells the other nodes of a cluster (nothing when the hub runs alone).
class ClusterPort {
public:
    virtual ~ClusterPort() = default;
    // The first subscriber on this node joined `channel`, or the last one left it.
    virtual void channelOpened(std::string_view channel) = 0;
    virtual void channelClosed(std::string_view channel) = 0;
    // A payload from a subscriber on this node was relayed here; the other nodes relay it to theirs.
    virtual void relayed(std::string_view channel, std::string_view payload) = 0;
};

class Hub {
public:
    using Options = HubAnswers::Options;

    explicit Hub(Options options);

    // A new connection; `receiver` must stay valid until disconnect(client).
    void connect(ClientId client, Receiver& receiver);
    // Leaves the channel and the matchmaking queue. Unknown clients are ignored.
    void disconnect(ClientId client);
    // Joins the channel named by the text before the first "|"; a second subscription replaces the first.
    // Returns false (and changes nothing) when the channel name is empty.
    bool subscribe(ClientId client, std::string_view channelText);
    PublishResult publish(ClientId client, std::string_view payload);

    // Makes this hub a node of a cluster: channels and relayed payloads are told to `port`, matchmaking
    // goes through `pairing`. Both must outlive the hub.
    void joinCluster(ClusterPort& port, SharedPairing& pairing);
    // A payload that another node relayed on `channel`: delivered to the subscribers here, not told back.
    void relayFromCluster(std::string_view channel, std::string_view payload);
    // One payload to one connection, when it is still there (an answer computed elsewhere in the cluster).
    void sendTo(ClientId client, std::string_view payload);
    // Channels with subscribers on this node.
    std::vector<std::string> channelNames() const;

    std::size_t clients() const { return clients_.size(); }
    const Presence& presence() const { return presence_; }
    Presence& presence() { return presence_; }
    std::size_t searchersWaiting() const { return answers_.searchersWaiting(); }

private:
    struct Client {
        Receiver* receiver = nullptr;
        std::string channel;   // channel name; empty until the first subscription
        std::string id;        // field 1 of the channel text: the player id every payload must carry
        std::string language;  // field 2 of a presence channel text
        std::size_t slot = 0;  // index in the channel's member list
    };
    struct Member {
        ClientId id = 0;
        Receiver* receiver = nullptr;
    };

    Client& client(ClientId id);
    void leaveChannel(Client& client, ClientId clientId);
    bool isPresence(const Client& client) const;
    // Frames the payload once into frame_ and hands it to the given receivers.
    const std::string& frame(std::string_view payload);
    void send(ClientId client, std::string_view payload);
    void relay(const std::string& channel, std::string_view payload);

    std::unordered_map<ClientId, Client> clients_;
    std::unordered_map<std::string, std::vector<Member>> channels_;
    // Reused for every frame the hub sends, so relaying allocates nothing once it has grown.
    std::string frame_;
    Presence presence_;
    HubAnswers answers_;
    ClusterPort* cluster_ = nullptr;
};

}  // namespace tessarion::hubserver
