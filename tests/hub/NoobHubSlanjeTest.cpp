// The sending routines on a stepped engine: the outgoing queue, the waiting list, resends every 2 s of
// game time, and the retry after a failed write.
#include "HubClientFixture.h"

#include "core/Stanje.h"
#include "platform/Element.h"

#include <gtest/gtest.h>

using namespace hubclienttest;

namespace {

std::vector<std::string> waitingTexts()
{
    std::vector<std::string> texts;
    for (const SaljiClass& record : stanje().veza.poslatePoruke)
        texts.push_back(record.poruka);
    return texts;
}

}  // namespace

TEST(NoobHubSlanje, WritesTheQueueWithinAFrameAndKeepsOneWaitingRecordPerText)
{
    SteppedSending sending;
    RawPeer peer;
    std::shared_ptr<NoobHub> client = connectedClient(peer.port());
    ASSERT_TRUE(client && peer.accept());
    stanje().veza.poruke.push_back({client, "Pocni|me|V-1", true, 0});
    stanje().veza.poruke.push_back({client, "Pocni|me|V-1", true, 0});
    stanje().veza.poruke.push_back({client, "0", false, 0});
    stanje().veza.poruke.push_back({client, "OV", false, 0});
    sending.step();
    EXPECT_TRUE(stanje().veza.poruke.empty());
    EXPECT_EQ(peer.read(), frame("Pocni|me|V-1") + frame("Pocni|me|V-1") + frame("OV"))
        << "a record \"0\" is dropped unwritten";
    EXPECT_EQ(waitingTexts(), std::vector<std::string>{"Pocni|me|V-1"});
}

TEST(NoobHubSlanje, ResendsWaitingPayloadsInOrderEveryTwoSecondsOfQuiet)
{
    SteppedSending sending;
    sending.engine().time().setTargetFrameRate(8);  // frames of exactly 0.125 s: the 2 s edge falls on a frame
    RawPeer peer;
    std::shared_ptr<NoobHub> client = connectedClient(peer.port());
    ASSERT_TRUE(client && peer.accept());
    client->sendData("Pog|me|5|1", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
    client->sendData("Pog|me|4|2", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
    sending.step();
    std::vector<std::string> waiting = waitingTexts();
    ASSERT_EQ(waiting.size(), 2u);
    const std::string both = frame(waiting[0]) + frame(waiting[1]);
    EXPECT_EQ(peer.read(), both);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sending.step(16);  // exactly 2 s after the last write: not yet (the limit is strict)
        EXPECT_EQ(peer.read(), "");
        sending.step();
        EXPECT_EQ(peer.read(), both);
    }

    // The acknowledgement of the first ends its resends.
    peer.write(frame("JPr|" + waiting[0]));
    ASSERT_TRUE(sending.stepUntil([&] {
        client->receiveData();
        return stanje().veza.poslatePoruke.size() == 1;
    }));
    sending.step(17);
    EXPECT_EQ(peer.read(), frame(waiting[1]));
}

TEST(NoobHubSlanje, ALaterWaitingWritePushesTheResendOfAllBack)
{
    SteppedSending sending;
    sending.engine().time().setTargetFrameRate(8);
    RawPeer peer;
    std::shared_ptr<NoobHub> client = connectedClient(peer.port());
    ASSERT_TRUE(client && peer.accept());
    client->sendData("Pog|me|5|1", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
    sending.step(12);  // written at 0.125 s; now 1.5 s
    client->sendData("Pog|me|4|2", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
    sending.step();  // written at 1.625 s
    std::vector<std::string> waiting = waitingTexts();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(peer.read(), frame(waiting[0]) + frame(waiting[1]));
    sending.step(16);  // 3.625 s: 2 s after the second write, so nothing yet
    EXPECT_EQ(peer.read(), "");
    sending.step();
    EXPECT_EQ(peer.read(), frame(waiting[0]) + frame(waiting[1]));
}

TEST(NoobHubSlanje, AfterAFailedWriteRetriesAndWritesLaterRecordsInTheSamePass)
{
    SteppedSending sending;
    RawPeer peer;
    std::shared_ptr<NoobHub> client = subscribedClient(peer, "ISMPr|me");
    ASSERT_TRUE(client);
    client->tcp_socket.close();  // the link died: writes fail while the client still counts as connected

    sending.setNetworkReachable(false);
    client->sendData("Tu|me", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    sending.step(59);  // just under a second: the failed write probes once, then waits a second
    ASSERT_FALSE(stanje().veza.poruke.empty());
    EXPECT_EQ(stanje().veza.poruke.front().poruka, "Tu|me") << "the queue waits behind the failed record";
    EXPECT_EQ(sending.probes(), 1);
    client->sendData("Pocni|me", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);

    // Network back: the next retry reconnects, subscribes again and writes both records in order.
    sending.setNetworkReachable(true);
    sending.step(60);
    ASSERT_TRUE(peer.accept());
    sending.step(2);
    EXPECT_TRUE(stanje().veza.poruke.empty());
    EXPECT_EQ(peer.read(), "__SUB__ISMPr|me__ENDSUB__" + frame("Nastavi||0") + frame("Tu|me") + frame("Pocni|me"));
}

TEST(NoobHubSlanje, ARegisteredSubscriptionShowsTheTicketFirstAndTheCurrentOneAfterAReconnect)
{
    SteppedSending sending;
    RawPeer peer;
    stanje().veza.hubKarta = "me|100|m1";
    // Guests and a registered id without a ticket subscribe as before; a registered id with one shows it.
    const std::pair<std::string, std::string> kanali[] = {
        {"Tessarion|gst_me7|EN", "__SUB__Tessarion|gst_me7|EN__ENDSUB__"},
        {"ISMPr|me|r|me|gst_x|5|mac",
            frame("Ulaz|me|100|m1") + "__SUB__ISMPr|me|r|me|gst_x|5|mac__ENDSUB__" + frame("Nastavi||0")},
    };
    for (const auto& [kanal, bajtovi] : kanali) {
        std::shared_ptr<NoobHub> client = connectedClient(peer.port());
        ASSERT_TRUE(client && peer.accept());
        client->subscribe(kanal);
        EXPECT_EQ(peer.read(), bajtovi);
        client->closeSocket();
    }
    stanje().veza.hubKarta.clear();
    std::shared_ptr<NoobHub> client = connectedClient(peer.port());
    ASSERT_TRUE(client && peer.accept());
    client->subscribe("Tessarion|me|EN");
    EXPECT_EQ(peer.read(), "__SUB__Tessarion|me|EN__ENDSUB__");

    // The ticket was renewed meanwhile: the resubscription after a lost link shows the new one.
    stanje().veza.hubKarta = "me|700|m2";
    client->tcp_socket.close();
    client->sendData("Tu|me", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    sending.step(61);
    ASSERT_TRUE(peer.accept());
    sending.step(2);
    EXPECT_EQ(peer.read(), frame("Ulaz|me|700|m2") + "__SUB__Tessarion|me|EN__ENDSUB__" + frame("Tu|me"));
    stanje().veza.hubKarta.clear();
}

TEST(NoobHubSlanje, ClosingOneClientClearsTheWaitingListOfAll)
{
    SteppedSending sending;
    RawPeer peer;
    std::shared_ptr<NoobHub> presence = connectedClient(peer.port());
    std::shared_ptr<NoobHub> match = connectedClient(peer.port());
    ASSERT_TRUE(presence && match && peer.accept() && peer.accept());
    presence->sendData("DP|me|you", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
    match->sendData("Pog|me|5|1", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
    sending.step();
    ASSERT_EQ(stanje().veza.poslatePoruke.size(), 2u);
    match->closeSocket();
    EXPECT_TRUE(stanje().veza.poslatePoruke.empty());
}

TEST(NoobHubSlanje, RecordsOfDroppedClientsLeaveUnwritten)
{
    SteppedSending sending;
    RawPeer peer;
    std::shared_ptr<NoobHub> client = connectedClient(peer.port());
    ASSERT_TRUE(client && peer.accept());
    client->sendData("Izl|me", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
    client.reset();  // the screen set its field to none
    sending.step();
    EXPECT_TRUE(stanje().veza.poruke.empty());
    EXPECT_TRUE(stanje().veza.poslatePoruke.empty());
}

TEST(NoobHubSlanje, OnlyOneInstanceSurvives)
{
    SteppedSending sending;
    EXPECT_TRUE(NoobHubSlanje::created);
    EXPECT_EQ(&NoobHubSlanje::MozeSlati(sending.engine()), &sending.slanje());
    platform::Element& second = sending.engine().root().addChild("Duplicate");
    second.add<NoobHubSlanje>();
    sending.step();
    EXPECT_EQ(sending.engine().find("Duplicate"), nullptr);
    EXPECT_TRUE(NoobHubSlanje::created);
}

TEST(NoobHubSlanje, AConnectionThatDiesRightAfterEachReconnectIsRetriedOnceASecond)
{
    SteppedSending sending;
    RawPeer peer;  // a proxy whose hub is down: it accepts and closes at once
    std::shared_ptr<NoobHub> client = subscribedClient(peer, "ISMPr|me");
    ASSERT_TRUE(client);
    peer.closeConnections();
    int reconnects = 0;
    for (int frame = 0; frame < 3 * 60; ++frame) {  // 3 s of game time, polled every frame
        sending.step();
        client->receiveData();
        if (peer.accept(2ms)) {
            ++reconnects;
            peer.closeConnections();
        }
    }
    EXPECT_GE(reconnects, 2) << "it must keep trying";
    EXPECT_LE(reconnects, 4) << "each reconnect blocks the frame with a probe and a connect";
    EXPECT_LE(sending.probes(), 4);
}

TEST(NoobHubSlanje, AClientThatCannotReconnectHoldsBackOnlyItsOwnRecords)
{
    SteppedSending sending;
    RawPeer peer;
    std::shared_ptr<NoobHub> presence = subscribedClient(peer, "Tessarion|gst_me|EN");
    std::shared_ptr<NoobHub> match = subscribedClient(peer, "ISMPr|gst_me");
    ASSERT_TRUE(presence && match);
    // The presence connection's hub is gone for good: its reconnects are refused.
    presence->port = 1;
    presence->tcp_socket.close();
    presence->sendData("OV", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    presence->sendData("BIEN", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    match->sendData("Tu|gst_me", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    match->sendData("Pog|gst_me|5|1", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
    sending.step(3);
    EXPECT_EQ(peer.read(), frame("Tu|gst_me") + frame(stanje().veza.poslatePoruke.at(0).poruka));
    std::vector<std::string> waiting;
    for (const SaljiClass& record : stanje().veza.poruke)
        waiting.push_back(record.poruka);
    // The presence records wait in their order, with the loss's reconnect request behind them.
    EXPECT_EQ(waiting, (std::vector<std::string>{"OV", "BIEN", ""}));
}
