// The routing without sockets: relaying, subscriptions, the hub's own answers and what it refuses.
#include "Hub.h"

#include "hub/HubPoruke.h"

#include <gtest/gtest.h>

#include <map>

using namespace tessarion::hubserver;
using namespace std::chrono_literals;

namespace {

// Records the payloads a client is sent, without the framing.
struct Inbox : Receiver {
    // Kept in order of arrival, so that a test can compare a whole sequence at once.
    std::vector<std::string> payloads;
    void deliver(std::string_view frame) override
    {
        // ASSERT_TRUE leaves this method on a mismatch, so a frame without both markers fails the
        // test and is not recorded as a payload.
        std::string_view start = HubPoruke::porukaPocetak, end = HubPoruke::porukaKraj;
        ASSERT_TRUE(frame.starts_with(start) && frame.ends_with(end)) << frame;
        payloads.emplace_back(frame.substr(start.size(), frame.size() - start.size() - end.size()));
    }
    // Empties the inbox as it hands the payloads over, so each check sees only what came since the
    // last one.
    std::vector<std::string> take() { return std::exchange(payloads, {}); }
};

class HubTest : public testing::Test {
protected:
    HubAnswers::Clock::time_point now{};
    std::int64_t unixNow = 1'900'000'000;
    int rooms = 0;
    std::shared_ptr<const tessarion::servers::Tickets> tickets =
        std::make_shared<const tessarion::servers::Tickets>("routing-test-secret");
    Hub hub{Hub::Options{
        .announcedVersion = 2,
        .newRoom = [this] { return "room" + std::to_string(++rooms); },
        .playersOnlineInterval = 5s,
        .now = [this] { return now; },
        .tickets = tickets,
        .unixNow = [this] { return unixNow; },
    }};
    // A map keeps its elements in place as it grows, so the references that join() gives to the
    // hub and to the test stay valid while more clients join.
    std::map<ClientId, Inbox> inboxes;

    // Connects client `id` and subscribes it to `channel` (when given), presenting a hub ticket for the
    // channel's id first, as the game does.
    Inbox& join(ClientId id, std::string_view channel = {})
    {
        Inbox& inbox = inboxes[id];
        hub.connect(id, inbox);
        if (!channel.empty()) {
            hub.publish(id, HubPoruke::ZahtjevUlaz(tickets->signHub(*HubPoruke::Polje(channel, 1), unixNow)));
            EXPECT_EQ(hub.subscribe(id, channel), SubscribeResult::Joined) << channel;
        }
        return inbox;
    }
    // The room subscription of `own` in the match of a and b.
    std::string room(std::string_view name, std::string_view own, std::string_view a, std::string_view b)
    {
        return HubPoruke::KanalMeca(name, own, tickets->signMatch(name, a, b, unixNow));
    }
};

using Payloads = std::vector<std::string>;

}  // namespace

TEST_F(HubTest, RelaysInOrderToTheWholeChannelWithTheEcho)
{
    Inbox& a = join(1, room("r", "a", "a", "b"));
    Inbox& b = join(2, room("r", "b", "a", "b"));
    Inbox& other = join(3, room("q", "c", "c", "d"));
    EXPECT_EQ(hub.publish(1, "Pog|a|3|1|V-1.5"), PublishResult::Relayed);
    EXPECT_EQ(hub.publish(2, "Pocni|b"), PublishResult::Relayed);
    EXPECT_EQ(hub.publish(1, "JPr|Pocni|b"), PublishResult::Relayed) << "acknowledgements carry the other's id";
    const Payloads all = {"Pog|a|3|1|V-1.5", "Pocni|b", "JPr|Pocni|b"};
    EXPECT_EQ(a.take(), all);
    EXPECT_EQ(b.take(), all);
    EXPECT_TRUE(other.take().empty());
}

// The result codes alone would not show a leak, so the three inboxes are checked too: neither a
// dropped payload nor the keep-alive may reach anyone, its sender included.
TEST_F(HubTest, RefusesWhatOnlyTheHubMaySayAndPayloadsUnderAnotherId)
{
    Inbox& liar = join(1, "Tessarion|liar|EN");
    Inbox& victim = join(2, "Tessarion|victim|EN");
    Inbox& loner = join(3);
    // The MPo payload names the sender's own id first and is still dropped, so a matching id is
    // not enough for that kind.
    for (const char* forged : {"BI|1|3|1", "BI", "PR|x#", "MPo|liar|victim|r", "GmZ|victim|liar|N|1|0", "Solo"})
        EXPECT_EQ(hub.publish(1, forged), PublishResult::Dropped) << forged;
    EXPECT_EQ(hub.publish(3, "Tu|"), PublishResult::Dropped) << "no channel yet";
    EXPECT_EQ(hub.publish(1, "OV"), PublishResult::KeepAlive);
    EXPECT_TRUE(liar.take().empty());
    EXPECT_TRUE(victim.take().empty());
    EXPECT_TRUE(loner.take().empty());
}

TEST_F(HubTest, SecondSubscriptionReplacesTheFirstAndUpdatesPresence)
{
    Inbox& mover = join(1, "Tessarion|m|EN");
    Inbox& stay = join(2, "Tessarion|s|DE");
    EXPECT_EQ(hub.presence().online(), 2u);
    EXPECT_EQ(hub.subscribe(1, room("x", "m", "m", "n")), SubscribeResult::Joined);
    EXPECT_EQ(hub.subscribe(1, "|m"), SubscribeResult::EmptyName) << "an empty channel name changes nothing";
    EXPECT_EQ(hub.presence().online(), 1u);
    EXPECT_EQ(hub.presence().online("EN"), 0u);
    hub.publish(2, "DP|s|m");
    EXPECT_TRUE(mover.take().empty());
    hub.publish(1, "Tu|m");
    EXPECT_EQ(mover.take(), Payloads{"Tu|m"});
    EXPECT_EQ(stay.take(), Payloads{"DP|s|m"});
}

// The count goes by connection and the list by id: p1 is connected twice, which makes 3 online
// with 2 of them on EN, but PR names p1 once.
TEST_F(HubTest, CountsPlayersOnlinePerLanguageAndListsEachIdOnce)
{
    Inbox& en = join(1, "Tessarion|p1|EN");
    join(2, "Tessarion|p1|EN");  // the same player twice
    join(3, "Tessarion|p2|DE");
    join(4, "IS_CMatchEN|p3|1");  // searching is not being online
    // Has no channel, yet its BI requests are answered.
    Inbox& asker = join(5);
    EXPECT_EQ(hub.publish(5, "BIEN"), PublishResult::Answered);
    EXPECT_EQ(asker.take(), Payloads{"BI|3|2|2"});
    EXPECT_EQ(hub.publish(1, "PR"), PublishResult::Answered);
    Payloads pr = en.take();
    ASSERT_EQ(pr.size(), 1u);
    // The order of the ids is not fixed, so both are accepted.
    EXPECT_TRUE(pr[0] == "PR|p1#p2#" || pr[0] == "PR|p2#p1#") << pr[0];
    hub.disconnect(3);
    hub.disconnect(3);  // twice is harmless
    hub.publish(5, "BIDE");
    EXPECT_EQ(asker.take(), Payloads{"BI|2|2|0"});
}

TEST_F(HubTest, PlayersOnlineOnlyToAPresenceConnectionAndNotTooOften)
{
    Inbox& player = join(1, "Tessarion|p1|EN");
    Inbox& searcher = join(2, "IS_CMatchEN|p2|1");
    Inbox& stranger = join(3);
    EXPECT_EQ(hub.publish(2, "PR"), PublishResult::Dropped);
    EXPECT_EQ(hub.publish(3, "PR"), PublishResult::Dropped);
    EXPECT_EQ(hub.publish(1, "PR"), PublishResult::Answered);
    // 4 s is short of the 5 s interval, so the next request is dropped. One second more makes
    // exactly 5 s and is answered, which also shows that the dropped request did not start the
    // interval anew.
    now += 4s;
    EXPECT_EQ(hub.publish(1, "PR"), PublishResult::Dropped);
    join(4, "Tessarion|p4|EN");
    now += 1s;
    EXPECT_EQ(hub.publish(1, "PR"), PublishResult::Answered);
    Payloads answers = player.take();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "PR|p1#");
    // Only the length is compared, because the two ids may come in either order.
    EXPECT_EQ(answers[1].size(), std::string("PR|p1#p4#").size()) << "the list follows who is online";
    EXPECT_TRUE(searcher.take().empty());
    EXPECT_TRUE(stranger.take().empty());
}

TEST_F(HubTest, PairsSearchersAndTellsOnlyThem)
{
    Inbox& a = join(1, "IS_CMatchEN|a|5");
    Inbox& onlooker = join(2, "IS_CMatchEN|o|40");
    Inbox& b = join(3, "IS_CMatchEN|b|6");
    Inbox& gone = join(4, "IS_CMatchEN|g|6");
    EXPECT_EQ(hub.publish(4, "MO|g|6|1"), PublishResult::Matchmaking);
    hub.disconnect(4);
    EXPECT_EQ(hub.publish(1, "MO|a|5|1"), PublishResult::Matchmaking);
    EXPECT_EQ(hub.publish(2, "MO|o|40|0"), PublishResult::Matchmaking);
    for (const char* bad : {"MO|someoneelse|6|1", "MO|b|x|1", "MO|b|6|-1", "MO|b|6"})
        EXPECT_EQ(hub.publish(3, bad), PublishResult::Dropped) << bad;
    EXPECT_EQ(hub.searchersWaiting(), 2u) << "a disconnected searcher leaves the queue";
    EXPECT_EQ(hub.publish(3, "MO|b|6|1"), PublishResult::Matchmaking);
    const Payloads pairing = a.take();
    ASSERT_EQ(pairing.size(), 1u);
    EXPECT_TRUE(pairing[0].starts_with("MPo|a|b|room1|")) << pairing[0];
    std::optional<tessarion::servers::MatchTicket> ticket =
        tickets->readMatch(HubPoruke::KartaMeca(pairing[0]).value_or(""), unixNow);
    ASSERT_TRUE(ticket) << "the pairing carries the match ticket";
    EXPECT_EQ(ticket->room + "|" + ticket->idA + "|" + ticket->idB, "room1|a|b");
    EXPECT_EQ(ticket->start, unixNow);
    EXPECT_EQ(b.take(), pairing);
    EXPECT_TRUE(onlooker.take().empty());
    EXPECT_TRUE(gone.take().empty());
    EXPECT_EQ(hub.searchersWaiting(), 1u);

    Inbox& elsewhere = join(5, room("x", "e", "e", "f"));
    EXPECT_EQ(hub.publish(5, "MO|e|40|0"), PublishResult::Dropped) << "only on a matchmaking channel";
    EXPECT_TRUE(elsewhere.take().empty());
}

TEST_F(HubTest, ARoomPlayerWhoComesBackGetsWhatItMissedInOrderOnce)
{
    Inbox& a = join(1, room("r", "a", "a", "b"));
    Inbox& b = join(2, room("r", "b", "a", "b"));
    const std::string mark = hub.history().mark();
    auto numbered = [&](int n, std::string_view payload) { return HubPoruke::Numerisana(mark, n, payload); };
    EXPECT_EQ(hub.publish(2, HubPoruke::ZahtjevNastavi("", 0)), PublishResult::Answered);
    EXPECT_EQ(hub.publish(2, HubPoruke::ZahtjevNastavi("", 0)), PublishResult::Dropped) << "once per subscription";
    hub.publish(1, "Tu|a");
    EXPECT_EQ(a.take(), Payloads{"Tu|a"}) << "a client that never asked gets plain payloads";
    EXPECT_EQ(b.take(), Payloads{numbered(1, "Tu|a")});

    hub.disconnect(2);  // b's link died
    hub.publish(1, "Pog|a|5|1|V-1");
    hub.publish(1, "Tu|a");
    Inbox& back = join(3, room("r", "b", "a", "b"));
    EXPECT_EQ(hub.publish(3, HubPoruke::ZahtjevNastavi(mark, 1)), PublishResult::Answered);
    EXPECT_EQ(back.take(), (Payloads{numbered(2, "Pog|a|5|1|V-1"), numbered(3, "Tu|a")}));
    hub.publish(1, "JPr|Pog|a|5|1|V-1");
    EXPECT_EQ(back.take(), Payloads{numbered(4, "JPr|Pog|a|5|1|V-1")}) << "then live, numbered, once";
    a.take();

    // Numbers of another node (or of an earlier run of this one): the client has seen none of these, so
    // it gets every kept payload, then numbered ones.
    Inbox& elsewhere = join(4, room("r", "a", "a", "b"));
    EXPECT_EQ(hub.publish(4, HubPoruke::ZahtjevNastavi("othernode", 3)), PublishResult::Answered);
    EXPECT_EQ(elsewhere.take(), (Payloads{numbered(1, "Tu|a"), numbered(2, "Pog|a|5|1|V-1"), numbered(3, "Tu|a"), numbered(4, "JPr|Pog|a|5|1|V-1")}));
    hub.publish(3, "Tu|b");
    EXPECT_EQ(elsewhere.take(), Payloads{numbered(5, "Tu|b")});
    EXPECT_TRUE(a.take().empty()) << "the newest connection of a player takes the room";

    for (const char* bad : {"Nastavi|x", "Nastavi|x|-1", "Nastavi|x|y", "Nastavi|x|1|2", "Br|a|1|Tu|a"})
        EXPECT_EQ(hub.publish(1, bad), PublishResult::Dropped) << bad;
}

TEST_F(HubTest, RoomHistoryIsBoundedAndFreedAWhileAfterTheRoomEmptied)
{
    join(1, room("r", "a", "a", "b"));
    const int sent = static_cast<int>(RoomHistory::kept) + 6;
    for (int i = 1; i <= sent; ++i)
        hub.publish(1, "Tu|a|" + std::to_string(i));
    Inbox& back = join(2, room("r", "b", "a", "b"));
    hub.publish(2, HubPoruke::ZahtjevNastavi(hub.history().mark(), 0));
    const Payloads replay = back.take();
    ASSERT_EQ(replay.size(), RoomHistory::kept);
    EXPECT_EQ(replay.front(), HubPoruke::Numerisana(hub.history().mark(), 7, "Tu|a|7"));
    EXPECT_EQ(replay.back(), HubPoruke::Numerisana(hub.history().mark(), sent, "Tu|a|" + std::to_string(sent)));

    hub.disconnect(1);
    hub.disconnect(2);
    unixNow += RoomHistory::keptWhileEmpty - 1;
    join(3, room("q", "c", "c", "d"));
    EXPECT_EQ(hub.history().rooms(), 1u) << "both players may be away for a moment";
    unixNow += 1;
    join(4, room("q", "d", "c", "d"));
    EXPECT_EQ(hub.history().rooms(), 0u);
}
