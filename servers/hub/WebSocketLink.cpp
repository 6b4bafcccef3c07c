// WebSocket stream settings the hub serves with.
#include "WebSocketLink.h"

#include "FrameParser.h"
#include "hub/HubPoruke.h"

namespace tessarion::hubserver {

const std::size_t WebSocketLink::maxMessage =
    FrameParser::defaultMaxBody + HubPoruke::pretplataPocetak.size() + HubPoruke::pretplataKraj.size();

WebSocketLink::WebSocketLink(WebSocketStream upgraded) : stream(std::move(upgraded))
{
    stream.binary(true);
    stream.auto_fragment(false);
    stream.read_message_max(maxMessage);
}

std::size_t WebSocketLink::writingBytes() const
{
    std::size_t bytes = 0;
    for (const OutputPiece& piece : writing)
        bytes += piece.bytes().size();
    return bytes;
}

}  // namespace tessarion::hubserver
