// The hub's routing, without sockets: client <-> channel indexes, who may subscribe under which id (hub
// and match tickets), and relaying published payloads to the subscribers of a channel (on the presence
// channel only to the addressee). Requests to the hub itself ("BI", "PR", "MO") go to HubAnswers.
#pragma once

#include "HubAnswers.h"
#include "Presence.h"
#include "RoomHistory.h"

#include <memory>
#include <optional>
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

// What became of a subscription; all but Joined close the connection.
enum class SubscribeResult {
    Joined,
    EmptyName,      // no channel name
    TicketRefused,  // a registered id this connection has not proven, or a room without its match ticket
    IdTaken,        // a guest id another connection holds on that channel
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
    // Changes nothing unless the answer is Joined.
    SubscribeResult subscribe(ClientId client, std::string_view channelText);
    PublishResult publish(ClientId client, std::string_view payload);

    // Makes this hub a node of a cluster: channels and relayed payloads are told to `port`, matchmaking
    // goes through `pairing`. Both must outlive the hub.
    void joinCluster(ClusterPort& port, SharedPairing& pairing);
    // A payload that another node relayed on `channel`: delivered to the subscribers here (on the
    // presence channel to the addressee here), not told back.
    void relayFromCluster(std::string_view channel, std::string_view payload);
    // One payload to one connection, when it is still there (an answer computed elsewhere in the cluster).
    void sendTo(ClientId client, std::string_view payload);
    // The "MPo" for a pairing found elsewhere in the cluster; see HubAnswers::pairingAnswer.
    std::string pairingAnswer(std::string_view channel, std::string_view waited, std::string_view newcomer) const
    {
        return answers_.pairingAnswer(channel, waited, newcomer);
    }
    // Channels with subscribers on this node.
    std::vector<std::string> channelNames() const;

    std::size_t clients() const { return clients_.size(); }
    const Presence& presence() const { return presence_; }
    Presence& presence() { return presence_; }
    std::size_t searchersWaiting() const { return answers_.searchersWaiting(); }
    const RoomHistory& history() const { return history_; }

private:
    struct Client {
        Receiver* receiver = nullptr;
        std::string channel;    // channel name; empty until the first subscription
        std::string id;         // field 1 of the channel text: the player id every payload must carry
        std::string language;   // field 2 of a presence channel text
        std::string proven;     // the id of the last valid hub ticket this connection presented
        std::size_t slot = 0;   // index in the channel's member list
        bool numbered = false;  // asked for numbered room payloads ("Nastavi") since its subscription
    };
    struct Member {
        ClientId id = 0;
        Receiver* receiver = nullptr;
        bool numbered = false;
    };
    struct Channel {
        std::vector<Member> members;
        // Subscribed id -> its connections here: the addressees of the presence channel, and the guest ids
        // already held.
        std::unordered_multimap<std::string, ClientId> byId;
    };

    Client& client(ClientId id);
    void leaveChannel(Client& client, ClientId clientId);
    bool isPresence(const Client& client) const;
    // Why `joining` may not subscribe with `channelText` under `id`, or nothing when it may.
    std::optional<SubscribeResult> refusal(ClientId joining, std::string_view name, std::string_view id,
        std::string_view channelText) const;
    // Whether another connection than `joining` holds `id` on the channel (here, or on another node of a
    // cluster as its last heartbeat told, for the presence channel).
    bool heldByAnother(ClientId joining, std::string_view name, std::string_view id) const;
    // "Ulaz|ticket": remembers the ticket's id as the connection's proven id.
    PublishResult prove(Client& client, std::string_view payload);
    // "Nastavi|mark|n" from a room subscriber: its room payloads come numbered from now on, after what it
    // missed since number n of `mark`.
    PublishResult resume(Client& client, ClientId clientId, std::string_view payload);
    static bool isRoom(std::string_view channel);
    // Takes every connection but `keep` that holds `id` in `room` out of it.
    void evictFromRoom(std::string_view room, std::string_view id, ClientId keep);
    // A presence payload for one player: to that player's connections here, and to `echo` (0: none).
    PublishResult deliverAddressed(std::string_view payload, ClientId echo);
    // Frames the payload once into frame_ and hands it to the given receivers.
    const std::string& frame(std::string_view payload);
    void send(ClientId client, std::string_view payload);
    void relay(const std::string& channel, std::string_view payload);

    std::unordered_map<ClientId, Client> clients_;
    std::unordered_map<std::string, Channel> channels_;
    // Reused for every frame the hub sends, so relaying allocates nothing once it has grown.
    std::string frame_;
    Presence presence_;
    HubAnswers answers_;
    RoomHistory history_;
    ClusterPort* cluster_ = nullptr;
};

}  // namespace tessarion::hubserver
