// Client frames must be masked; control frames (ping, pong, close) come whole and short and may sit between
// the frames of a message; messages are binary, in one frame or continued.
#include "WebSocketFrames.h"

#include "FrameParser.h"
#include "hub/HubPoruke.h"

#include <algorithm>
#include <cstring>

namespace tessarion::hubserver {

namespace {

constexpr std::uint8_t continuation = 0x0;
constexpr std::uint8_t text = 0x1;
constexpr std::uint8_t binary = 0x2;
constexpr std::uint8_t close = 0x8;
constexpr std::uint8_t ping = 0x9;
constexpr std::uint8_t pong = 0xA;
constexpr std::size_t maxControlPayload = 125;

// A server frame's header: FIN, the opcode, the length (not masked).
void appendHeader(std::string& out, std::uint8_t opcode, std::size_t size)
{
    out += static_cast<char>(0x80 | opcode);
    if (size < 126) {
        out += static_cast<char>(size);
        return;
    }
    const int lengthBytes = size < 65536 ? 2 : 8;
    out += static_cast<char>(lengthBytes == 2 ? 126 : 127);
    for (int shift = 8 * (lengthBytes - 1); shift >= 0; shift -= 8)
        out += static_cast<char>((static_cast<std::uint64_t>(size) >> shift) & 0xff);
}

// The header's length once its first two bytes are known: 2, the extended length, the mask.
std::size_t headerLength(unsigned char second)
{
    const std::uint8_t length = second & 0x7f;
    return 2 + (length == 126 ? 2 : length == 127 ? 8
                                                  : 0) +
        ((second & 0x80) ? 4 : 0);
}

// Unmasks `size` bytes from `from` to `to` (to <= from: a frame's payload moves over the headers before it),
// the key turned to begin at `at`. Eight bytes at a time: the payload of every frame passes here.
void unmask(char* to, const char* from, std::size_t size, const std::array<unsigned char, 4>& key, std::size_t at)
{
    unsigned char turned[8];
    for (std::size_t i = 0; i < 8; ++i)
        turned[i] = key[(at + i) & 3];
    std::uint64_t word;
    std::memcpy(&word, turned, 8);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, from + i, 8);
        bytes ^= word;
        std::memcpy(to + i, &bytes, 8);
    }
    for (; i < size; ++i)
        to[i] = static_cast<char>(from[i] ^ turned[i & 7]);
}

}  // namespace

const std::size_t WebSocketFrames::maxMessage =
    FrameParser::defaultMaxBody + HubPoruke::pretplataPocetak.size() + HubPoruke::pretplataKraj.size();

WebSocketFrames::Decoded WebSocketFrames::decode(std::span<char> data)
{
    std::size_t in = 0;
    std::size_t out = 0;
    while (in < data.size()) {
        if (!inFrame_) {
            // A whole header in sight is taken at once, else byte by byte until it is whole.
            const std::size_t whole = data.size() - in >= 2 && headHave_ == 0
                ? headerLength(static_cast<unsigned char>(data[in + 1]))
                : 0;
            if (whole > 0 && data.size() - in >= whole) {
                std::memcpy(head_.data(), data.data() + in, whole);
                headHave_ = whole;
                in += whole;
            } else if (!takeHeaderByte(static_cast<unsigned char>(data[in++]))) {
                continue;
            }
            if (Error error = beginFrame(); error != Error::None)
                return {out, error};
            if (left_ == 0)
                endFrame();
            continue;
        }
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left_, data.size() - in));
        if (opcode_ >= close) {
            const std::size_t had = ping_.size();
            ping_.resize(had + take);
            unmask(ping_.data() + had, data.data() + in, take, mask_, maskAt_);
        } else {
            unmask(data.data() + out, data.data() + in, take, mask_, maskAt_);
            out += take;
        }
        in += take;
        maskAt_ += take;
        left_ -= take;
        if (left_ == 0)
            endFrame();
    }
    return {out, Error::None};
}

bool WebSocketFrames::takeHeaderByte(unsigned char byte)
{
    head_[headHave_++] = byte;
    if (headHave_ < 2)
        return false;
    // Unmasked frames are refused once their second byte says so (beginFrame), without waiting for more.
    return headHave_ == headerLength(head_[1]) || (head_[1] & 0x80) == 0;
}

WebSocketFrames::Error WebSocketFrames::beginFrame()
{
    headHave_ = 0;
    fin_ = (head_[0] & 0x80) != 0;
    opcode_ = head_[0] & 0x0f;
    if ((head_[0] & 0x70) != 0 || (head_[1] & 0x80) == 0)
        return Error::ProtocolError;
    std::uint64_t length = head_[1] & 0x7f;
    std::size_t at = 2;
    if (length >= 126) {
        const std::size_t lengthBytes = length == 126 ? 2 : 8;
        length = 0;
        for (std::size_t i = 0; i < lengthBytes; ++i)
            length = length << 8 | head_[at++];
        if (length >> 63)
            return Error::ProtocolError;
    }
    for (std::size_t i = 0; i < 4; ++i)
        mask_[i] = head_[at++];
    maskAt_ = 0;
    left_ = length;
    inFrame_ = true;
    switch (opcode_) {
        case close:
            return Error::ClosedByPeer;
        case ping:
        case pong:
            return fin_ && length <= maxControlPayload ? Error::None : Error::ProtocolError;
        case text:
            return inMessage_ ? Error::ProtocolError : Error::TextMessage;
        case binary:
        case continuation:
            if (inMessage_ != (opcode_ == continuation))
                return Error::ProtocolError;
            inMessage_ = true;
            messageBytes_ = (opcode_ == binary ? 0 : messageBytes_);
            if (length > maxMessage - messageBytes_)
                return Error::MessageTooLong;
            messageBytes_ += static_cast<std::size_t>(length);
            return Error::None;
        default:
            return Error::ProtocolError;
    }
}

void WebSocketFrames::endFrame()
{
    inFrame_ = false;
    if (opcode_ == ping) {
        appendHeader(control_, pong, ping_.size());
        control_ += ping_;
    }
    ping_.clear();
    if (opcode_ < close && fin_)
        inMessage_ = false;
}

std::string_view WebSocketFrames::prefix(std::size_t pending)
{
    if (prefixSent_ < prefix_.size())
        return std::string_view(prefix_).substr(prefixSent_);
    if (messageLeft_ > 0 || (pending == 0 && control_.empty()))
        return {};
    prefix_.swap(control_);
    control_.clear();
    prefixSent_ = 0;
    if (pending > 0)
        appendHeader(prefix_, binary, pending);
    messageLeft_ = pending;
    return prefix_;
}

void WebSocketFrames::written(std::size_t prefixBytes, std::size_t dataBytes)
{
    prefixSent_ += prefixBytes;
    messageLeft_ -= dataBytes;
    if (prefixSent_ == prefix_.size()) {
        // A quiet connection keeps no prefix buffer beyond the string's own small one.
        prefix_ = std::string();
        prefixSent_ = 0;
    }
}

}  // namespace tessarion::hubserver
