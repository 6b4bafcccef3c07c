// The WebSocket side of a hub connection: the Beast stream that carries the framed bytes in binary
// messages, and the buffer its reads land in.
#pragma once

#include "OutputPool.h"

#include "common/Asio.h"

#include <boost/beast/websocket/stream.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace tessarion::hubserver {

using WebSocketStream = boost::beast::websocket::stream<boost::asio::ip::tcp::socket>;

struct WebSocketLink {
    // A message may hold one frame of the largest size the parser takes (with its longest markers).
    static const std::size_t maxMessage;

    explicit WebSocketLink(WebSocketStream upgraded);

    WebSocketStream stream;
    // What one read takes of a message: parts of a message reach the parser as they arrive, so a message
    // that trickles in is timed as a frame trickling in over TCP.
    std::array<char, 4096> input{};
    // The pieces of the message being written and Beast's view of them, kept until it is written (Beast
    // writes one message at a time; what is delivered meanwhile waits in the session's output).
    std::vector<OutputPiece> writing;
    std::vector<boost::asio::const_buffer> buffers;

    std::size_t writingBytes() const;
};

}  // namespace tessarion::hubserver
