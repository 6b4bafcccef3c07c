// The hub's WebSocket port: the same frames in binary messages, one room shared with TCP clients, bad
// WebSocket clients closed without disturbing others, and the TCP limits and proxy handling applied.
#include "HubTestSupport.h"

#include <gtest/gtest.h>

using namespace hubtest;

namespace {

using WebSocket = HubTestClient::WebSocket;

// A TCP and a WebSocket client of one room; each hears the other.
struct Bystanders {
    explicit Bystanders(HubProcess& hub)
        : tcp(hub.port()),
          ws(hub.webSocketPort(), WebSocket{})
    {
        EXPECT_TRUE(tcp.subscribe(roomChannel("calm", "tina", "tina", "walt")));
        EXPECT_TRUE(ws.subscribe(roomChannel("calm", "walt", "tina", "walt"))) << hub.log();
    }

    void stillServed()
    {
        tcp.publish("Tu|tina|" + std::to_string(++sent));
        EXPECT_EQ(ws.next(), "Tu|tina|" + std::to_string(sent));
        ws.publish("Tu|walt|" + std::to_string(sent));
        EXPECT_EQ(tcp.drain(), (std::vector<std::string>{"Tu|tina|" + std::to_string(sent), "Tu|walt|" + std::to_string(sent)}));
        EXPECT_EQ(ws.drain(), std::vector<std::string>{"Tu|walt|" + std::to_string(sent)});
    }

    HubTestClient tcp;
    HubTestClient ws;
    int sent = 0;
};

TEST(HubWebSocket, SharesARoomWithTcpClientsWhateverTheMessageBoundaries)
{
    HubProcess hub({"--ws-port", "0"});
    ASSERT_NE(hub.webSocketPort(), 0);
    HubTestClient alice(hub.port());
    HubTestClient bob(hub.webSocketPort(), WebSocket{});
    ASSERT_TRUE(alice.connected() && bob.connected());
    ASSERT_TRUE(alice.subscribe(roomChannel("r1", "alice", "alice", "bob")));
    ASSERT_TRUE(bob.subscribe(roomChannel("r1", "bob", "alice", "bob")));

    alice.publish("Tu|alice|from tcp");
    EXPECT_EQ(bob.next(), "Tu|alice|from tcp");
    // Messages are only transport: a frame cut over two of them, two frames in one.
    bob.sendRaw("__J2P__Tu|bob|1");
    bob.sendRaw("__J3K____J2P__Tu|bob|2__J3K__");
    const std::string large = "Tu|bob|" + std::string(40 * 1024, 'x');
    bob.publish(large);
    // Bob's round trip first: the hub has then read what he sent. Compared whole but not printed: the large
    // payload would flood the failure message.
    EXPECT_TRUE(bob.drain() == (std::vector<std::string>{"Tu|bob|1", "Tu|bob|2", large}));
    EXPECT_TRUE(alice.drain() == (std::vector<std::string>{"Tu|alice|from tcp", "Tu|bob|1", "Tu|bob|2", large}));
    EXPECT_TRUE(hub.waitForLog("connect #2 from 127.0.0.1:"));
}

TEST(HubWebSocket, ClosesBadClientsAndLeavesTheOthersAlone)
{
    HubProcess hub({"--ws-port", "0", "--frame-timeout", "0.5"});
    Bystanders bystanders(hub);
    enum class Send { BeforeUpgrade,
        Binary,
        Text,
        Unmasked };
    const struct {
        Send how;
        std::string bytes;
        const char* reason;
    } bad[] = {
        {Send::BeforeUpgrade, "\x16\x03\x01\x02 not http\r\n\r\n", "malformed WebSocket handshake"},
        {Send::BeforeUpgrade, "GET / HTTP/1.1\r\nHost: hub\r\n\r\n", "malformed WebSocket handshake"},
        {Send::BeforeUpgrade, "GET / HTTP/1.1\r\nHost: h", "no WebSocket handshake in time"},
        {Send::BeforeUpgrade, "", "no WebSocket handshake in time"},
        {Send::Text, "__J2P__BIEN__J3K__", "text message"},
        // FIN, binary, length 5, no mask: a client must mask.
        {Send::Unmasked, "\x82\x05hello", "WebSocket protocol error"},
        {Send::Binary, "__J2P__" + std::string(70 * 1024, 'x') + "__J3K__", "message too long"},
        {Send::Binary, "hello", "text outside a frame"},
        {Send::Binary, "__J2P__Tu|x", "unfinished frame"},
    };
    for (const auto& client : bad) {
        SCOPED_TRACE(client.reason + std::string(" after ") + client.bytes.substr(0, 24));
        std::unique_ptr<HubTestClient> c;
        if (client.how == Send::BeforeUpgrade) {
            c = std::make_unique<HubTestClient>(hub.webSocketPort());
            c->sendRaw(client.bytes);
        } else {
            c = std::make_unique<HubTestClient>(hub.webSocketPort(), WebSocket{});
            ASSERT_TRUE(c->connected());
            if (client.how == Send::Text)
                c->sendText(client.bytes);
            else if (client.how == Send::Unmasked)
                c->sendUnderWebSocket(client.bytes);
            else
                c->sendRaw(client.bytes);
        }
        EXPECT_TRUE(c->closedByHub());
        EXPECT_TRUE(hub.waitForLog(client.reason)) << hub.log();
        bystanders.stillServed();
    }
}

TEST(HubWebSocket, CountsWebSocketAndTcpConnectionsTogetherPerAddress)
{
    HubProcess hub({"--ws-port", "0", "--max-per-address", "2"});
    HubTestClient first(hub.webSocketPort(), WebSocket{});
    HubTestClient second(hub.port());
    ASSERT_TRUE(first.roundTrip() && second.roundTrip());
    HubTestClient third(hub.webSocketPort(), WebSocket{});
    EXPECT_TRUE(third.closedByHub());
    HubTestClient fourth(hub.port());
    EXPECT_TRUE(fourth.closedByHub());
    EXPECT_TRUE(hub.waitForLog("refused 127.0.0.1:"));
    EXPECT_TRUE(hub.waitForLog("max connections per address reached (2)"));
    HubTestClient elsewhere(hub.webSocketPort(), WebSocket{}, "127.0.0.2");
    EXPECT_TRUE(elsewhere.roundTrip()) << "another address is not locked out";
    EXPECT_TRUE(first.roundTrip());
}

TEST(HubWebSocket, LearnsTheClientFromTrustedProxiesOnly)
{
    HubProcess hub({"--ws-port", "0", "--max-per-address", "1", "--ws-trusted-proxies", "127.0.0.1, ::1"});
    auto forwarded = [](const char* chain) { return WebSocket{{{"X-Forwarded-For", chain}}}; };
    // The last address is the one the proxy saw; earlier ones are the client's own claims.
    HubTestClient first(hub.webSocketPort(), forwarded("198.51.100.9, 203.0.113.7"));
    ASSERT_TRUE(first.roundTrip());
    EXPECT_TRUE(hub.waitForLog("connect #1 from 203.0.113.7:"));
    HubTestClient again(hub.webSocketPort(), forwarded("203.0.113.7"));
    EXPECT_TRUE(again.closedByHub()) << "the same client again is over the limit";
    HubTestClient other(hub.webSocketPort(), forwarded("203.0.113.8"));
    EXPECT_TRUE(other.roundTrip());
    // Not a trusted proxy: the header is the client's word and counts for nothing.
    HubTestClient untrusted(hub.webSocketPort(), forwarded("203.0.113.9"), "127.0.0.2");
    ASSERT_TRUE(untrusted.roundTrip());
    EXPECT_TRUE(hub.waitForLog("from 127.0.0.2:"));
    for (const char* chain : {"", "not an address", "203.0.113.7, "}) {
        SCOPED_TRACE(chain);
        HubTestClient malformed(hub.webSocketPort(), *chain ? forwarded(chain) : WebSocket{});
        EXPECT_FALSE(malformed.connected());
    }
    EXPECT_TRUE(hub.waitForLog("malformed X-Forwarded-For"));
    EXPECT_EQ(hub.log().find("203.0.113.9"), std::string::npos);
}

TEST(HubWebSocket, TakesThePeerFromAProxyHeaderBeforeTheUpgrade)
{
    HubProcess hub({"--ws-port", "0", "--ws-proxy-protocol", "--max-per-address", "1", "--frame-timeout", "0.5"});
    HubTestClient first(hub.webSocketPort(), WebSocket{.before = "PROXY TCP4 203.0.113.7 127.0.0.1 40000 443\r\n"});
    ASSERT_TRUE(first.roundTrip());
    EXPECT_TRUE(hub.waitForLog("connect #1 from 203.0.113.7:40000"));
    HubTestClient again(hub.webSocketPort(), WebSocket{.before = "PROXY TCP4 203.0.113.7 127.0.0.1 40001 443\r\n"});
    EXPECT_TRUE(again.closedByHub());
    HubTestClient bare(hub.webSocketPort(), WebSocket{});
    EXPECT_FALSE(bare.connected());
    EXPECT_TRUE(hub.waitForLog("malformed PROXY header"));
    HubTestClient tcp(hub.port());
    EXPECT_TRUE(tcp.roundTrip()) << "the TCP port takes no header unless --proxy-protocol says so";
}

TEST(HubWebSocket, ChecksTheOriginOnlyWhenOriginsAreSet)
{
    HubProcess open({"--ws-port", "0"});
    HubTestClient anyOrigin(open.webSocketPort(), WebSocket{{{"Origin", "https://anywhere.example"}}});
    HubTestClient noOrigin(open.webSocketPort(), WebSocket{});
    EXPECT_TRUE(anyOrigin.roundTrip() && noOrigin.roundTrip());

    HubProcess hub({"--ws-port", "0", "--ws-origins", "https://play.example, https://beta.play.example"});
    HubTestClient allowed(hub.webSocketPort(), WebSocket{{{"Origin", "https://beta.play.example"}}});
    EXPECT_TRUE(allowed.roundTrip());
    for (const char* origin : {"", "https://evil.example", "https://play.example.evil.example", "http://play.example"}) {
        SCOPED_TRACE(origin);
        HubTestClient refused(hub.webSocketPort(), *origin ? WebSocket{{{"Origin", origin}}} : WebSocket{});
        EXPECT_FALSE(refused.connected());
    }
    EXPECT_TRUE(hub.waitForLog("origin not allowed"));
}

TEST(HubWebSocket, AFloodIsReadNoFasterThanItsWorkLimitWithoutLoss)
{
    HubProcess hub({"--ws-port", "0", "--max-deliveries-per-second", "200"});
    HubTestClient flooder(hub.webSocketPort(), WebSocket{}), peer(hub.port());
    ASSERT_TRUE(flooder.subscribe(roomChannel("f", "f", "f", "p")));
    ASSERT_TRUE(peer.subscribe(roomChannel("f", "p", "f", "p")));
    constexpr int count = 150;
    std::string burst;
    for (int i = 0; i < count; ++i)
        burst += "__J2P__Tu|f|" + std::to_string(i) + "__J3K__";
    flooder.sendRaw(burst);
    std::vector<std::string> all = peer.drainQuiet(300ms);
    EXPECT_LE(all.size(), 101u) << "read no faster than the limit";
    while (std::optional<std::string> p = peer.next(1500ms))
        all.push_back(*p);
    ASSERT_EQ(all.size(), std::size_t(count)) << "nothing is lost";
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(all[i], "Tu|f|" + std::to_string(i));
}

TEST(HubWebSocket, AWebSocketReaderThatStopsReadingIsClosedAsASlowConsumer)
{
    HubProcess hub({"--ws-port", "0"});
    HubTestClient publisher(hub.port()), reader(hub.webSocketPort(), WebSocket{});
    HubTestClient stalled(hub.webSocketPort(), WebSocket{.receiveBuffer = HubTestClient::ReceiveBuffer::Small});
    ASSERT_TRUE(publisher.subscribe("IS_FMatchXX|p|1"));
    ASSERT_TRUE(reader.subscribe("IS_FMatchXX|r|1"));
    ASSERT_TRUE(stalled.subscribe("IS_FMatchXX|s|1"));
    const std::string payload = "Tu|p|" + std::string(32 * 1024, 'z');
    bool closed = false;
    for (int i = 0; i < 400 && !closed; ++i) {
        publisher.publish(payload);
        ASSERT_TRUE(reader.next() == payload) << "message " << i;
        ASSERT_TRUE(publisher.next() == payload) << "message " << i;
        closed = hub.log().find("slow consumer") != std::string::npos;
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(stalled.closedByHub());
    publisher.publish("Tu|p|after");
    EXPECT_EQ(reader.next(), "Tu|p|after");
}

}  // namespace
