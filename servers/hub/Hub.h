// The hub's routing, without sockets: client <-> channel indexes, presence counts, the answers to "BI" and
// "PR", matchmaking, and relaying published payloads to every subscriber of a channel.
#pragma once

#include "Matchmaker.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessarion::hubserver {

// Where the routing hands the frames for one client: the server's session copies them into the
// connection's output. deliver() must not call back into the Hub; the frame view is valid only during the
// call.
class Receiver {
public:
    virtual ~Receiver() = default;
    virtual void deliver(std::string_view frame) = 0;
};

// What publish() did with a payload.
enum class PublishResult {
    Relayed,      // sent to every subscriber of the publisher's channel, the publisher included
    Answered,     // a request to the hub ("BI…", "PR"), answered to the publisher only
    KeepAlive,    // "OV"
    Matchmaking,  // "MO": queued, or paired and "MPo" sent to both
    Dropped,      // not relayed; see the reasons in the README (no channel, forged hub answer, wrong sender)
};

class Hub {
public:
    struct Options {
        int announcedVersion = 2;
        // A fresh room text for every pairing; must be unguessable in production.
        std::function<std::string()> newRoom;
    };

    explicit Hub(Options options);

    // A new connection; `receiver` must stay valid until disconnect(client).
    void connect(ClientId client, Receiver& receiver);
    // Leaves the channel and the matchmaking queue. Unknown clients are ignored.
    void disconnect(ClientId client);
    // Joins the channel named by the text before the first "|"; a second subscription replaces the first.
    // Returns false (and changes nothing) when the channel name is empty.
    bool subscribe(ClientId client, std::string_view channelText);
    PublishResult publish(ClientId client, std::string_view payload);

    std::size_t clients() const { return clients_.size(); }
    // Connections subscribed to the presence channel, in all languages or in one.
    std::size_t playersOnline() const;
    std::size_t playersOnline(std::string_view language) const;
    std::size_t searchersWaiting() const { return matchmaker_.waiting(); }

private:
    struct Client {
        Receiver* receiver = nullptr;
        std::string channel;   // channel name; empty until the first subscription
        std::string id;        // field 1 of the channel text: the player id every payload must carry
        std::string language;  // field 2 of a presence channel text
        std::size_t slot = 0;  // index in the channel's member list
    };

    void leaveChannel(Client& client, ClientId clientId);
    struct Member {
        ClientId id = 0;
        Receiver* receiver = nullptr;
    };

    // Frames the payload once into frame_ and hands it to the given receivers.
    const std::string& frame(std::string_view payload);
    void send(const Client& client, std::string_view payload);
    void relay(const Client& from, std::string_view payload);
    PublishResult matchmaking(ClientId clientId, const Client& client, std::string_view payload);
    bool isPresence(const Client& client) const;

    Options options_;
    std::unordered_map<ClientId, Client> clients_;
    std::unordered_map<std::string, std::vector<Member>> channels_;
    // Reused for every frame the hub sends, so relaying allocates nothing once it has grown.
    std::string frame_;
    std::unordered_map<std::string, std::size_t> presenceByLanguage_;
    Matchmaker matchmaker_;
};

}  // namespace tessarion::hubserver
