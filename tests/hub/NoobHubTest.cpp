// The hub client against a raw loopback peer: bytes written by subscribe and send, closed clients, the
// receive step's handling of acknowledgements, and the shared lists.
#include "HubClientFixture.h"
#include "support/Eventually.h"

#include "core/Stanje.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

using namespace hubclienttest;

namespace {

// Calls receiveData until the client has cut something or the deadline passes.
void receiveUntil(NoobHub& client, const std::function<bool()>& done, std::chrono::milliseconds deadline = 2s)
{
    testsupport::eventually(
        [&] {
            client.receiveData();
            return done();
        },
        deadline);
}

struct ClearLists {
    ClearLists() { reset(); }
    ~ClearLists() { reset(); }
    static void reset()
    {
        stanje().veza.poruke.clear();
        stanje().veza.poslatePoruke.clear();
        stanje().veza.primljeneUnikatnePoruke.clear();
    }
};

}  // namespace

TEST(NoobHub, SubscribeWritesTheFrameAndTakesTheOwnIdFromField1)
{
    struct Case {
        std::string channel;
        std::string igracID;
        std::string after;  // what follows the subscribe frame: a room asks for numbered payloads
    };
    const Case cases[] = {{"ab|cd|ef", "cd", ""}, {"ISMProom|me", "me", "__J2P__Nastavi||0__J3K__"},
        {"IS_CMatchEN|p7|12", "p7", ""}};
    for (const Case& c : cases) {
        RawPeer peer;
        std::shared_ptr<NoobHub> client = connectedClient(peer.port());
        ASSERT_TRUE(client && peer.accept());
        EXPECT_TRUE(client->socket_ready);
        client->subscribe(c.channel);
        std::string bytes = peer.read();
        EXPECT_EQ(bytes, "__SUB__" + c.channel + "__ENDSUB__" + c.after);
        EXPECT_EQ(client->kanal, c.channel);
        EXPECT_EQ(client->igracID, c.igracID);
        if (c.channel.size() == 8) {
            EXPECT_EQ(bytes.size(), 25u);
        }
    }
}

TEST(NoobHub, ClosedOrUnconnectedClientWritesNothingAndReportsSuccess)
{
    ClearLists lists;
    RawPeer peer;
    std::shared_ptr<NoobHub> client = connectedClient(peer.port());
    ASSERT_TRUE(client && peer.accept());
    stanje().veza.poslatePoruke.push_back({client, "waiting", true, 0});
    stanje().veza.primljeneUnikatnePoruke.push_back("seen|V-1");
    client->closeSocket();
    EXPECT_FALSE(client->socket_ready);
    EXPECT_TRUE(stanje().veza.poslatePoruke.empty());
    EXPECT_TRUE(stanje().veza.primljeneUnikatnePoruke.empty());
    EXPECT_TRUE(client->send("Tu|me"));
    client->subscribe("ISMPx|me");
    client->receiveData();
    EXPECT_EQ(peer.read(), "");
    EXPECT_EQ(client->kanal, "") << "subscribe while not connected does nothing";

    useHubPort(peer.port());
    auto never = std::make_shared<NoobHub>();
    EXPECT_TRUE(never->send("Tu|me"));
    never->closeSocket();
    never->unsubscribe();
}

TEST(NoobHub, FailedConnectChangesNothing)
{
    RawPeer peer;
    // The port number is taken before the shutdown, so the client is pointed at a port that has
    // just stopped listening.
    unsigned short closedPort = peer.port();
    peer.shutdown();
    useHubPort(closedPort);
    auto client = std::make_shared<NoobHub>();
    // Host and port are already set before setupSocket runs, so useHubPort has to be called before
    // the client is constructed.
    EXPECT_EQ(client->host, "127.0.0.1");
    EXPECT_EQ(client->port, closedPort);
    EXPECT_FALSE(client->setupSocket());
    EXPECT_FALSE(client->socket_ready);
}

TEST(NoobHub, SendModesWriteAtOnceOrQueueWithTheTimeMarker)
{
    ClearLists lists;
    RawPeer peer;
    std::shared_ptr<NoobHub> client = connectedClient(peer.port());
    ASSERT_TRUE(client && peer.accept());
    client->sendData("MO|me|5|1", NoobHub::Brza::Da, NoobHub::SaProvjerom::Da);
    EXPECT_EQ(peer.read(), frame("MO|me|5|1")) << "immediate sends ignore the acknowledged mode";
    client->sendData("OV", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    client->sendData("Pog|me|5|2", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
    EXPECT_EQ(peer.read(), "") << "queued sends wait for the sending component";
    ASSERT_EQ(stanje().veza.poruke.size(), 2u);
    EXPECT_EQ(stanje().veza.poruke[0].poruka, "OV");
    EXPECT_FALSE(stanje().veza.poruke[0].saProvjerom);
    EXPECT_TRUE(std::regex_match(stanje().veza.poruke[1].poruka, std::regex(R"(Pog\|me\|5\|2\|V-[0-9.e+-]+)")))
        << stanje().veza.poruke[1].poruka;
    EXPECT_TRUE(stanje().veza.poruke[1].saProvjerom);
    EXPECT_EQ(stanje().veza.poruke[1].server.lock(), client);
}

TEST(NoobHub, TimeMarkerIsTheShortestFloatText)
{
    EXPECT_EQ(NoobHub::OznakaVremena(1.5f), "|V-1.5");
    EXPECT_EQ(NoobHub::OznakaVremena(0.1f), "|V-0.1");
    // The float nearest to 1234.5678 is about 1234.567749. Both 1234.5677 and 1234.5678 read back
    // as that float, and the text takes the closer of the two.
    EXPECT_EQ(NoobHub::OznakaVremena(1234.5678f), "|V-1234.5677");
}

TEST(NoobHub, AcknowledgementRemovesExactlyTheMatchingWaitingRecordsAndIsNotDelivered)
{
    ClearLists lists;
    RawPeer peer;
    std::shared_ptr<NoobHub> client = subscribedClient(peer, "ISMPr|me");
    ASSERT_TRUE(client);
    for (const char* text : {"x|V-1", "x|V-1", "x|V-10", "y|V-1"})
        stanje().veza.poslatePoruke.push_back({client, text, true, 0});
    peer.write(frame("JPr|x|V-1") + frame("JPr|zzz") + frame("Pog|opp|3|1|V-2") + frame("Pog|opp|3|1|V-2"));
    receiveUntil(*client, [&] { return !client->poruke.empty(); });
    client->receiveData();

    std::vector<std::string> waiting;
    for (const SaljiClass& record : stanje().veza.poslatePoruke)
        waiting.push_back(record.poruka);
    EXPECT_EQ(waiting, (std::vector<std::string>{"x|V-10", "y|V-1"}));
    EXPECT_EQ(client->poruke, (std::vector<std::string>{"Pog|opp|3|1|V-2"}));
    ASSERT_EQ(stanje().veza.poruke.size(), 1u) << "one acknowledgement for two copies";
    EXPECT_EQ(stanje().veza.poruke[0].poruka, "JPr|Pog|opp|3|1|V-2");
    EXPECT_FALSE(stanje().veza.poruke[0].saProvjerom);
    EXPECT_EQ(stanje().veza.primljeneUnikatnePoruke, (std::vector<std::string>{"Pog|opp|3|1|V-2"}));

    client->receiveMsg = "__J2P__half";
    client->clearData();
    EXPECT_TRUE(client->receiveMsg.empty());
    EXPECT_TRUE(client->poruke.empty());
}

TEST(NoobHub, ReadsAtMostOneBufferPerCall)
{
    RawPeer peer;
    std::shared_ptr<NoobHub> client = connectedClient(peer.port());
    ASSERT_TRUE(client && peer.accept());
    // The filler contains no marker, so nothing is cut and the length of receiveMsg equals the
    // bytes read. A call that drained the socket would show the 100 extra bytes.
    peer.write(std::string(NoobHub::velicinaBafera + 100, 'x'));
    receiveUntil(*client, [&] { return !client->receiveMsg.empty(); });
    EXPECT_EQ(client->receiveMsg.size(), NoobHub::velicinaBafera);
}

TEST(NoobHub, AConnectionTheHubClosedIsNoticedWhenPollingAndReconnectedBySending)
{
    SteppedSending sending;
    RawPeer peer;
    std::shared_ptr<NoobHub> client = subscribedClient(peer, "ISMPr|me");
    ASSERT_TRUE(client);
    // A frame that arrived whole is still delivered; the half frame after it dies with the connection.
    ASSERT_TRUE(peer.write(frame("BI|x|3") + "__J2P__half"));
    // Only the open connections end. The peer goes on listening, which the accept after the
    // reconnect relies on.
    peer.closeConnections();
    receiveUntil(*client, [&] { return !client->socket_ready; });
    ASSERT_FALSE(client->socket_ready) << "end of stream must be seen when polling";
    // This flag separates a lost connection from a closed one. The checks below show it cleared by
    // a reconnect and by closeSocket.
    EXPECT_TRUE(client->prekinuta);
    EXPECT_EQ(client->poruke, std::vector<std::string>{"BI|x|3"});
    EXPECT_EQ(client->receiveMsg, "");
    EXPECT_FALSE(client->send("Tu|me")) << "a send on a lost connection must not vanish as a success";

    // The match moves on to its own channel meanwhile; the reconnect subscribes to that one. An immediate
    // send made while lost waits for the reconnect instead of vanishing.
    client->subscribe("IS_CMatch|me|7");
    client->sendData("GmZ|me|you", NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    sending.step();
    ASSERT_TRUE(peer.accept()) << "a lost connection reconnects even with nothing queued";
    client->sendData("Tu|me", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    sending.step(2);
    // The subscription must precede the queued texts, and it names the channel chosen while the
    // connection was lost, not ISMPr|me. The send that could not go out at once comes before the
    // later one.
    EXPECT_EQ(peer.read(), "__SUB__IS_CMatch|me|7__ENDSUB__" + frame("GmZ|me|you") + frame("Tu|me"));
    EXPECT_TRUE(client->socket_ready);
    EXPECT_FALSE(client->prekinuta);

    // Closing a lost connection is a close like any other: afterwards sends report success unwritten.
    peer.closeConnections();
    receiveUntil(*client, [&] { return !client->socket_ready; });
    client->closeSocket();
    EXPECT_FALSE(client->prekinuta);
    EXPECT_TRUE(client->send("Tu|me"));
    // Several steps give the sending component repeated chances to reconnect before the accept
    // with its short wait confirms that it did not.
    sending.step(5);
    EXPECT_FALSE(peer.accept(200ms)) << "a closed client is not reconnected";
}

TEST(NoobHub, AFrameThatNeverEndsIsCutOffAtTheCapAndTheConnectionRenewed)
{
    SteppedSending sending;
    RawPeer peer;
    std::shared_ptr<NoobHub> client = subscribedClient(peer, "ISMPr|me");
    ASSERT_TRUE(client);
    const std::string endless = "__J2P__" + std::string(NoobHub::najviseNeobradjenog + 32 * 1024, 'x');
    std::thread hub([&] { peer.write(endless); });
    std::size_t largest = 0;
    receiveUntil(
        *client, [&] {
            largest = std::max(largest, client->receiveMsg.size());
            return !client->socket_ready;
        },
        5s);
    hub.join();
    EXPECT_FALSE(client->socket_ready);
    EXPECT_LE(largest, NoobHub::najviseNeobradjenog + NoobHub::velicinaBafera);
    EXPECT_TRUE(client->receiveMsg.empty()) << client->receiveMsg.size() << " bytes kept";

    sending.step();
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(peer.read(), "__SUB__ISMPr|me__ENDSUB__" + frame("Nastavi||0"));
}
