// The hub client and its sending routines together with the real tessarion-hub on a loopback port.
#include "HubClientFixture.h"
#include "HubTestSupport.h"

#include "core/Stanje.h"
#include "hub/HubPoruke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace hubclienttest;
using hubtest::HubProcess;

namespace {

// Guest ids: the hub client sends no hub ticket of its own here, and guests need none (rooms still need
// their match ticket).
constexpr const char* idA = "gst_a";
constexpr const char* idB = "gst_b";

// One poll as the screens do it: drop handled entries, receive, take every entry and mark it handled.
std::vector<std::string> poll(NoobHub& client)
{
    // Entries marked by the previous poll must go first, or the loop below would take the mark
    // itself as a payload.
    std::erase(client.poruke, std::string(HubPoruke::obradjena));
    client.receiveData();
    std::vector<std::string> taken;
    for (std::string& entry : client.poruke) {
        taken.push_back(entry);
        entry = HubPoruke::obradjena;
    }
    return taken;
}

// A client connected to the hub and subscribed; the subscription is confirmed by a "BI" round trip.
std::shared_ptr<NoobHub> joined(SteppedSending& sending, unsigned short port, const std::string& channel)
{
    std::shared_ptr<NoobHub> client = connectedClient(port);
    if (!client)
        return nullptr;
    client->subscribe(channel);
    client->send(HubPoruke::ZahtjevBI("EN"));
    // Any other payload that arrives before the BI answer is taken by poll and dropped, so tests
    // start with an empty inbox. The request follows the subscribe on the same connection, which
    // is why its answer proves the subscribe was read.
    bool answered = sending.stepUntil([&] {
        for (const std::string& p : poll(*client))
            if (HubPoruke::Kod(p) == HubPoruke::BI)
                return true;
        return false;
    });
    return answered ? client : nullptr;
}

// Steps and polls every client, gathering what each received, until `done` holds or the deadline passes.
struct Inbox {
    // The two vectors run in parallel: received[i] holds what clients[i] got, in order of arrival.
    std::vector<std::shared_ptr<NoobHub>> clients;
    std::vector<std::vector<std::string>> received;

    // Members are initialised in declaration order, so clients is already filled when received
    // takes its size; c has been moved from by then.
    explicit Inbox(std::vector<std::shared_ptr<NoobHub>> c) : clients(std::move(c)),
                                                              received(clients.size()) {}
    // Every client is polled before `done` is asked, in each frame. What was received stays across
    // calls, so a later run adds to it. With a `done` that is never true this simply listens for
    // the whole deadline.
    bool run(SteppedSending& sending, const std::function<bool()>& done, std::chrono::milliseconds deadline = 3s)
    {
        return sending.stepUntil(
            [&] {
                for (std::size_t i = 0; i < clients.size(); ++i)
                    for (std::string& p : poll(*clients[i]))
                        received[i].push_back(std::move(p));
                return done();
            },
            deadline);
    }
    // Compares the whole payload, not just its code.
    bool has(std::size_t i, std::string_view payload) const
    {
        return std::find(received[i].begin(), received[i].end(), payload) != received[i].end();
    }
};

}  // namespace

TEST(NoobHubWithHub, ChannelPeersSeeEachOtherAndTheirEchoAndTheHubAnswers)
{
    SteppedSending sending;
    HubProcess hub;
    auto a = joined(sending, hub.port(), hubtest::roomChannel("room1", idA, idA, idB));
    auto b = joined(sending, hub.port(), hubtest::roomChannel("room1", idB, idA, idB));
    auto c = joined(sending, hub.port(), hubtest::roomChannel("room2", "gst_c", "gst_c", "gst_d"));
    auto p = joined(sending, hub.port(), HubPoruke::KanalPrisustva("gst_p", "EN"));
    ASSERT_TRUE(a && b && c && p);

    a->sendData(HubPoruke::Spoji({HubPoruke::Tu, idA}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    b->sendData(HubPoruke::Spoji({HubPoruke::Pocni, idB}), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    p->sendData(HubPoruke::ZahtjevBI("EN"), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    p->send(HubPoruke::PR);
    Inbox inbox({a, b, c, p});
    ASSERT_TRUE(inbox.run(sending, [&] {
        return inbox.has(0, "Pocni|gst_b") && inbox.has(1, "Tu|gst_a") && inbox.has(3, "PR|gst_p#");
    }));
    EXPECT_TRUE(inbox.has(0, "Tu|gst_a")) << "own echo";
    EXPECT_TRUE(inbox.has(1, "Pocni|gst_b")) << "own echo";
    EXPECT_TRUE(inbox.has(3, "BI|1|2|1"));
    inbox.run(
        sending, [] { return false; }, 200ms);
    EXPECT_TRUE(inbox.received[2].empty()) << "another channel";
}

TEST(NoobHubWithHub, MatchmakingPairsThroughTheClientsAndTheyMeetInTheRoom)
{
    SteppedSending sending;
    HubProcess hub;
    auto a = joined(sending, hub.port(), HubPoruke::KanalPretrage(1, "EN", idA, 5));
    auto b = joined(sending, hub.port(), HubPoruke::KanalPretrage(1, "EN", idB, 9));
    ASSERT_TRUE(a && b);
    a->send(HubPoruke::ZahtjevMO(idA, 5, 1));
    b->send(HubPoruke::ZahtjevMO(idB, 9, 7));
    Inbox inbox({a, b});
    inbox.run(
        sending, [] { return false; }, 300ms);
    EXPECT_TRUE(inbox.received[0].empty() && inbox.received[1].empty()) << "out of range: no pairing yet";

    a->send(HubPoruke::ZahtjevMO(idA, 5, 7));
    ASSERT_TRUE(inbox.run(sending, [&] { return !inbox.received[0].empty() && !inbox.received[1].empty(); }));
    ASSERT_EQ(inbox.received[0].size(), 1u);
    EXPECT_EQ(inbox.received[0], inbox.received[1]);
    const std::string& pairing = inbox.received[0][0];
    EXPECT_EQ(HubPoruke::Kod(pairing), HubPoruke::MPo);
    EXPECT_EQ(HubPoruke::Polje(pairing, 1), idB) << "the one who waited longer is A";
    EXPECT_EQ(HubPoruke::Polje(pairing, 2), idA);
    std::string room(*HubPoruke::Polje(pairing, 3));
    std::string ticket = HubPoruke::KartaMeca(pairing).value_or("");

    a->subscribe(HubPoruke::KanalMeca(room, idA, ticket));
    b->subscribe(HubPoruke::KanalMeca(room, idB, ticket));
    Inbox match({a, b});
    ASSERT_TRUE(match.run(sending, [&] {
        a->send("Tu|gst_a");
        b->send("Tu|gst_b");
        return match.has(0, "Tu|gst_b") && match.has(1, "Tu|gst_a");
    }));
}

TEST(NoobHubWithHub, AcknowledgedPayloadArrivesOnceAfterTheHubRestarts)
{
    SteppedSending sending;
    auto hub = std::make_unique<HubProcess>();
    unsigned short port = hub->port();
    auto a = joined(sending, port, hubtest::roomChannel("r", idA, idA, idB));
    ASSERT_TRUE(a);
    ASSERT_EQ(hub->stop(), 0);

    // The peer is a raw connection: both players' clients in one process would share the received list.
    a->sendData("Pog|gst_a|5|1", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
    // While the hub is down the online check ("Tu" every 2 s, queued) fails, and so do the reconnects;
    // the queue must keep retrying.
    double lastCheck = -10;
    auto stepA = [&](const std::function<bool()>& done, std::chrono::milliseconds deadline) {
        return sending.stepUntil([&] {
            double now = sending.engine().time().gameTime();
            if (now - lastCheck >= 2) {
                lastCheck = now;
                a->sendData("Tu|gst_a", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
            }
            poll(*a);
            return done();
        },
            deadline);
    };
    stepA([] { return false; }, 500ms);
    EXPECT_GE(sending.probes(), 2) << "failed reconnects are retried";
    ASSERT_FALSE(stanje().veza.poruke.empty()) << "the queue waits behind the failing record";

    hub = std::make_unique<HubProcess>(std::vector<std::string>{"--port", std::to_string(port)});
    ASSERT_EQ(hub->port(), port);
    hubtest::HubTestClient b(port);
    ASSERT_TRUE(b.subscribe(hubtest::roomChannel("r", idB, idA, idB)));
    int copies = 0;
    std::string pog;
    ASSERT_TRUE(stepA([&] {
        if (std::optional<std::string> p = b.next(1ms); p && HubPoruke::Kod(*p) == HubPoruke::Pog) {
            ++copies;
            pog = *p;
            b.publish(HubPoruke::Potvrda(*p));
        }
        return copies > 0 && stanje().veza.poslatePoruke.empty();
    },
        10s))
        << "copies " << copies << ", waiting " << stanje().veza.poslatePoruke.size();
    EXPECT_TRUE(pog.rfind("Pog|gst_a|5|1|V-", 0) == 0) << pog;
    // Acknowledged: no further copies are sent.
    stepA([&] {
        if (std::optional<std::string> p = b.next(1ms); p && HubPoruke::Kod(*p) == HubPoruke::Pog)
            ++copies;
        return false;
    },
        1s);
    EXPECT_EQ(copies, 1);
}

TEST(NoobHubWithHub, BothConnectionsOfARegisteredPlayerComeBackAfterTheHubRestarts)
{
    SteppedSending sending;
    auto hub = std::make_unique<HubProcess>();
    unsigned short port = hub->port();
    stanje().veza.hubKarta = hubtest::hubTicket("Sova");
    auto presence = joined(sending, port, HubPoruke::KanalPrisustva("Sova", "EN"));
    auto match = joined(sending, port, hubtest::roomChannel("r", "Sova", "Sova", "Lisica"));
    ASSERT_TRUE(presence && match);
    hub->kill();
    hub = std::make_unique<HubProcess>(std::vector<std::string>{"--port", std::to_string(port)});

    // Each resubscribed with the ticket: the presence connection is answered "PR" (only a presence
    // subscriber is), the room echoes the match connection's "Tu".
    double last = -10;
    Inbox inbox({presence, match});
    bool back = inbox.run(
        sending,
        [&] {
            double now = sending.engine().time().gameTime();
            if (now - last >= 1) {
                last = now;
                presence->sendData(std::string(HubPoruke::PR), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
                match->sendData("Tu|Sova", NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
            }
            return inbox.has(0, "PR|Sova#") && inbox.has(1, "Tu|Sova");
        },
        10s);
    stanje().veza.hubKarta.clear();
    EXPECT_TRUE(back) << hub->log();
}

TEST(NoobHubWithHub, AClientBackInItsRoomGetsWhatItMissedInOrderAndOnce)
{
    SteppedSending sending;
    HubProcess hub;
    auto a = joined(sending, hub.port(), hubtest::roomChannel("r", idA, idA, idB));
    hubtest::HubTestClient b(hub.port());
    ASSERT_TRUE(a && b.subscribe(hubtest::roomChannel("r", idB, idA, idB)));
    b.publish("Tu|gst_b|0");
    Inbox inbox({a});
    ASSERT_TRUE(inbox.run(sending, [&] { return inbox.has(0, "Tu|gst_b|0"); }));
    ASSERT_FALSE(a->brojevi.oznaka.empty()) << "room payloads come numbered";

    // A's link dies under it; meanwhile B goes on.
    a->tcp_socket.close();
    const std::vector<std::string> missed = {"Pog|gst_b|5|1|V-1", "Tu|gst_b|1", "Pog|gst_b|4|2|V-2"};
    for (const std::string& p : missed)
        b.publish(p);
    inbox.received[0].clear();
    ASSERT_TRUE(inbox.run(
        sending, [&] { return inbox.received[0].size() >= missed.size(); }, 5s))
        << hub.log();
    inbox.run(
        sending, [] { return false; }, 300ms);
    EXPECT_EQ(inbox.received[0], missed) << "in order, once";
    // Each acknowledged one is acknowledged once, after the reconnect.
    int acknowledgements = 0;
    for (const std::string& p : b.drainQuiet(300ms))
        acknowledgements += HubPoruke::Kod(p) == HubPoruke::JPr;
    EXPECT_EQ(acknowledgements, 2);
}
