// The hub's WebSocket framing: client frames split anywhere, fragments and pings between them, the answers
// to pings, the message headers of the output, and the frames that end a connection.
#include "WebSocketFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessarion::hubserver;

namespace {

using Error = WebSocketFrames::Error;

// A client frame: FIN or not, the opcode, the payload masked under a fixed key.
std::string clientFrame(std::uint8_t opcode, std::string_view payload, bool fin = true, bool masked = true)
{
    std::string frame(1, static_cast<char>((fin ? 0x80 : 0) | opcode));
    const unsigned char mask = masked ? 0x80 : 0;
    if (payload.size() < 126) {
        frame += static_cast<char>(mask | payload.size());
    } else if (payload.size() < 65536) {
        frame += static_cast<char>(mask | 126);
        frame += static_cast<char>(payload.size() >> 8);
        frame += static_cast<char>(payload.size() & 0xff);
    } else {
        frame += static_cast<char>(mask | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += static_cast<char>((static_cast<std::uint64_t>(payload.size()) >> shift) & 0xff);
    }
    const char key[4] = {'\x12', '\x9a', '\x00', '\x7f'};
    if (masked)
        frame.append(key, 4);
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame += static_cast<char>(payload[i] ^ (masked ? key[i % 4] : 0));
    return frame;
}

struct Outcome {
    std::string stream;  // what the frames carried
    Error error = Error::None;
};

// Decodes the bytes in reads of `chunk` bytes.
Outcome decodeAll(WebSocketFrames& frames, std::string bytes, std::size_t chunk)
{
    Outcome outcome;
    for (std::size_t at = 0; at < bytes.size() && outcome.error == Error::None; at += chunk) {
        std::string read = bytes.substr(at, chunk);
        WebSocketFrames::Decoded decoded = frames.decode(read);
        outcome.stream.append(read.data(), decoded.bytes);
        outcome.error = decoded.error;
    }
    return outcome;
}

TEST(WebSocketFrames, CarriesMessagesSplitAnywhereWithPingsBetweenFragments)
{
    const std::string large(65540, 'L');  // a 64-bit length header, still under the message cap
    const std::string bytes = clientFrame(0x2, "__J2P__one__J3K__") + clientFrame(0x2, "__J2P__t", false) +
        clientFrame(0x9, "are you there") + clientFrame(0x0, "w", false) + clientFrame(0x0, "o__J3K__") +
        clientFrame(0xA, "unasked pong") + clientFrame(0x2, "") + clientFrame(0x2, std::string(300, 'm')) +
        clientFrame(0x2, large);
    for (std::size_t chunk : {std::size_t(1), std::size_t(3), std::size_t(7), std::size_t(4096), bytes.size()}) {
        SCOPED_TRACE(chunk);
        WebSocketFrames frames;
        Outcome outcome = decodeAll(frames, bytes, chunk);
        EXPECT_EQ(outcome.error, Error::None);
        EXPECT_TRUE(outcome.stream == "__J2P__one__J3K____J2P__two__J3K__" + std::string(300, 'm') + large);
        // The ping is answered with its own payload, before anything else is written.
        ASSERT_TRUE(frames.controlWaiting());
        EXPECT_EQ(frames.prefix(0), "\x8a\x0d"
                                    "are you there");
    }
}

TEST(WebSocketFrames, EndsTheConnectionOnFramesItMustNotTake)
{
    const std::string tooLong(WebSocketFrames::maxMessage + 1, 'x');
    const struct {
        const char* what;
        std::string bytes;
        Error error;
    } cases[] = {
        {"unmasked", clientFrame(0x2, "__J2P__x__J3K__", true, false), Error::ProtocolError},
        {"text", clientFrame(0x1, "__J2P__x__J3K__"), Error::TextMessage},
        {"text continuing a binary message", clientFrame(0x2, "a", false) + clientFrame(0x1, "b"), Error::ProtocolError},
        {"a new message inside one", clientFrame(0x2, "a", false) + clientFrame(0x2, "b"), Error::ProtocolError},
        {"a continuation of nothing", clientFrame(0x0, "a"), Error::ProtocolError},
        {"reserved bits", std::string(1, '\xc2') + clientFrame(0x2, "a").substr(1), Error::ProtocolError},
        {"an unknown opcode", clientFrame(0x3, "a"), Error::ProtocolError},
        {"a ping in pieces", clientFrame(0x9, "a", false), Error::ProtocolError},
        {"a ping too long", clientFrame(0x9, std::string(126, 'p')), Error::ProtocolError},
        {"a message over the cap", clientFrame(0x2, tooLong), Error::MessageTooLong},
        {"a message over the cap in fragments",
            clientFrame(0x2, tooLong.substr(0, 40000), false) + clientFrame(0x0, tooLong.substr(40000)),
            Error::MessageTooLong},
        {"a length with its top bit set", std::string("\x82\xff\x80\0\0\0\0\0\0\0\0\0\0\0", 14), Error::ProtocolError},
        {"close", clientFrame(0x8, "\x03\xe8"), Error::ClosedByPeer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WebSocketFrames frames;
        EXPECT_EQ(decodeAll(frames, c.bytes, 5).error, c.error);
    }
}

TEST(WebSocketFrames, OutputGoesInMessagesWhoseHeadersCoverWhatWasPending)
{
    WebSocketFrames frames;
    EXPECT_EQ(frames.prefix(0), "") << "nothing pending, nothing to write";
    EXPECT_EQ(frames.prefix(5), "\x82\x05");
    EXPECT_EQ(frames.messageLeft(), 5u);
    frames.written(1, 0);
    EXPECT_EQ(frames.prefix(400), "\x05") << "the rest of the header before any of the message";
    frames.written(1, 3);
    EXPECT_EQ(frames.prefix(400), "") << "mid-message: no new header";
    EXPECT_EQ(frames.messageLeft(), 2u);
    frames.written(0, 2);
    EXPECT_EQ(frames.prefix(300), std::string("\x82\x7e\x01\x2c", 4));
    frames.written(4, 300);
    EXPECT_EQ(frames.prefix(70000), std::string("\x82\x7f\0\0\0\0\0\x01\x11\x70", 10));
}

}  // namespace
