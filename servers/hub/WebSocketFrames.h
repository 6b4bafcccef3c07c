// The WebSocket framing (RFC 6455) of a hub connection that came through the upgrade: the client's masked
// frames are decoded in place into the bytes they carry, which go to the same frame parser as a TCP
// connection's stream; what the hub sends goes out as binary messages whose headers are made here.
// Done here rather than through Beast's stream so that a WebSocket connection is read and written like a
// TCP one: readiness-based reads of many messages at once into the server's one scratch buffer (an idle
// connection holds no buffer), and gathered writes of many frames per system call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessarion::hubserver {

class WebSocketFrames {
public:
    // A message may hold one frame of the largest size the parser takes (with its longest markers).
    static const std::size_t maxMessage;

    enum class Error { None,
        TextMessage,     // the hub's frames travel as bytes: a client that sends text speaks something else
        ProtocolError,   // unmasked, reserved bits or opcodes, a control frame too long or cut in pieces, ...
        MessageTooLong,  // a message longer than maxMessage
        ClosedByPeer };  // a close frame

    struct Decoded {
        std::size_t bytes = 0;  // of the hub's stream, now at the front of the data
        Error error = Error::None;
    };

    // Decodes the next bytes from the client in place: the bytes their messages carry are moved to the
    // front. A frame may end in a later call. Pings are answered (see prefix()).
    Decoded decode(std::span<char> data);

    // What must be written before the next output byte: control frames (pongs) and the header of a new
    // message of `pending` bytes, once the message before has been written whole; empty in mid-message.
    std::string_view prefix(std::size_t pending);
    // Output bytes the current message may still take (the rest waits for the next message).
    std::size_t messageLeft() const { return messageLeft_; }
    // `bytes` of the prefix, then `data` bytes of the message, were written.
    void written(std::size_t prefixBytes, std::size_t dataBytes);
    // A pong or another control frame waits to be written.
    bool controlWaiting() const { return !control_.empty() || prefixSent_ < prefix_.size(); }

private:
    // Takes a frame's header byte; false while the header is incomplete.
    bool takeHeaderByte(unsigned char byte);
    Error beginFrame();
    void endFrame();

    // The frame being read: its header (up to 14 bytes) until whole, then its state.
    std::array<unsigned char, 14> head_{};
    std::size_t headHave_ = 0;
    bool inFrame_ = false;
    std::uint8_t opcode_ = 0;
    bool fin_ = false;
    std::uint64_t left_ = 0;  // payload bytes of the frame still to come
    std::array<unsigned char, 4> mask_{};
    std::size_t maskAt_ = 0;
    bool inMessage_ = false;  // a binary message has begun and not ended
    std::size_t messageBytes_ = 0;
    std::string ping_;     // the payload of the ping being read
    std::string control_;  // control frames to write at the next message boundary
    std::string prefix_;   // what is being written before the current message's bytes
    std::size_t prefixSent_ = 0;
    std::size_t messageLeft_ = 0;
};

}  // namespace tessarion::hubserver
