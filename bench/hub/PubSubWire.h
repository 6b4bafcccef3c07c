// The publish/subscribe wire protocols the hub benchmark speaks: our hub's text framing, the RESP protocol
// of the Redis pub/sub peer and the text protocol of the NATS peer. Encodes subscribe and publish requests and cuts incoming streams
// into delivered messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hubbench {

enum class Peer { Hub,
    Redis,
    Nats };

const char* peerName(Peer peer);

// Channel of every benchmark connection; on the hub the subscriber id follows as field 1. On the hub it is
// a matchmaking channel, which relays to every subscriber (a match room holds its two players only).
inline constexpr std::string_view benchChannel = "IS_FMatchBE";
// On the hub benchmark connections are guests: a guest id needs no ticket, and each connection has its own.
inline constexpr std::string_view guestPrefix = "gst_";

class PubSubWire {
public:
    explicit PubSubWire(Peer peer) : peer_(peer) {}

    Peer peer() const { return peer_; }
    // Subscribes connection `id` to the benchmark channel.
    std::string subscribe(std::string_view id) const;
    // Publishes a payload on the benchmark channel.
    std::string publish(std::string_view payload) const;
    // What a connection sends first (the NATS greeting; nothing for the others).
    std::string hello() const;
    // A request the server answers to the asking connection only; confirms that a subscription was taken.
    std::string ping() const;
    // The hub wants the publisher's id as field 1 of every payload; this is the prefix that carries it.
    std::string payloadPrefix(std::string_view id) const;

private:
    Peer peer_;
};

// Cuts one connection's incoming stream into delivered messages (onMessage(payload)) and other answers
// (onOther(): subscribe confirmations, publish replies, ping answers). Keeps an incomplete tail.
class MessageCutter {
public:
    explicit MessageCutter(Peer peer) : peer_(peer) {}

    template <class OnMessage, class OnOther>
    void feed(std::string_view bytes, OnMessage&& onMessage, OnOther&& onOther);

private:
    // One complete item at the front of `data`: its length, or 0 when incomplete. A delivered message sets
    // `payload`, anything else leaves it empty and sets `other`.
    std::size_t cutHub(std::string_view data, std::string_view& payload, bool& other) const;
    std::size_t cutRedis(std::string_view data, std::string_view& payload, bool& other) const;
    std::size_t cutNats(std::string_view data, std::string_view& payload, bool& other) const;

    Peer peer_;
    std::string tail_;
};

template <class OnMessage, class OnOther>
void MessageCutter::feed(std::string_view bytes, OnMessage&& onMessage, OnOther&& onOther)
{
    bool fromTail = !tail_.empty();
    if (fromTail)
        tail_.append(bytes);
    std::string_view data = fromTail ? std::string_view(tail_) : bytes;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::string_view payload;
        bool other = false;
        std::size_t used = peer_ == Peer::Hub ? cutHub(data.substr(pos), payload, other)
            : peer_ == Peer::Redis            ? cutRedis(data.substr(pos), payload, other)
                                              : cutNats(data.substr(pos), payload, other);
        if (used == 0)
            break;
        pos += used;
        if (other)
            onOther();
        else
            onMessage(payload);
    }
    if (fromTail)
        tail_.erase(0, pos);
    else
        tail_.assign(data.substr(pos));
}

}  // namespace hubbench
