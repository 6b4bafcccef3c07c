// Black-box tests of who may play as whom: hub tickets before registered subscriptions, guest ids held
// once per channel, presence payloads for their addressee only, rooms for their two players, friend pairs.
#include "HubTestSupport.h"

#include "common/Tickets.h"
#include "hub/HubPoruke.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace hubtest;

namespace {

long long unixNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Subscribes a fresh connection to `channel`, retrying while the hub still holds a guest id for a
// connection that just closed (the hub forgets it once it has read the close). True when it was taken.
bool takenWithin(HubProcess& hub, std::string_view channel, std::chrono::milliseconds deadline)
{
    auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
        HubTestClient attempt(hub.port());
        if (attempt.subscribe(channel))
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

}  // namespace

TEST(HubTickets, ARegisteredIdNeedsItsOwnValidTicket)
{
    const std::string good = hubTicket("alice");
    const std::string mac = good.substr(good.rfind('|') + 1);
    const std::string body = good.substr(0, good.rfind('|') + 1);
    struct Case {
        const char* name;
        std::vector<std::string> tickets;  // presented in this order before the subscription
        bool joins;
    };
    const Case cases[] = {
        {"no ticket", {}, false},
        {"another player's ticket", {hubTicket("bob")}, false},
        {"expired", {hubTicket("alice", unixNow() - tessarion::servers::Tickets::hubTicketSeconds - 5)}, false},
        {"empty", {""}, false},
        {"overlong", {good + std::string(600, 'f')}, false},
        {"not hex", {body + std::string(64, 'z')}, false},
        {"cut short", {good.substr(0, good.size() - 1)}, false},
        {"other key", {tessarion::servers::Tickets("another deployment").signHub("alice", unixNow())}, false},
        {"fields missing", {"alice|" + mac}, false},
        {"its own ticket", {good}, true},
        {"a valid ticket after a bad one", {"x|y|z", good}, true},
        {"a bad ticket does not undo a valid one", {good, "garbage"}, true},
        {"a later ticket replaces the proof", {good, hubTicket("bob")}, false},
        {"ticket text with framing inside", {"alice|__J3K__"}, false},
    };
    HubProcess hub;
    for (const Case& c : cases) {
        HubTestClient client(hub.port());
        ASSERT_TRUE(client.connected()) << c.name;
        for (const std::string& ticket : c.tickets)
            client.present(ticket);
        if (c.joins) {
            EXPECT_TRUE(client.subscribeBare("Tessarion|alice|EN")) << c.name;
        } else {
            client.sendRaw(HubPoruke::OkvirPretplate("Tessarion|alice|EN"));
            EXPECT_TRUE(client.closedByHub()) << c.name;
        }
    }
    for (const char* channel : {"IS_CMatchEN|alice|3", "Tessarion", "Tessarion||EN"}) {
        HubTestClient unproven(hub.port());
        unproven.sendRaw(HubPoruke::OkvirPretplate(channel));
        EXPECT_TRUE(unproven.closedByHub()) << channel << ": every channel, and no id is no guest id";
    }
    // (Not counted: above 20 connection lines a second the log only counts them.)
    EXPECT_TRUE(hub.waitForLog(": ticket refused"));
    EXPECT_EQ(hub.log().find(mac), std::string::npos) << "tickets are never logged";
    HubTestClient after(hub.port());
    EXPECT_TRUE(after.roundTrip()) << "the hub is still serving";
}

TEST(HubTickets, AGuestIdIsHeldByOneConnectionPerChannel)
{
    HubProcess hub;
    auto holder = std::make_unique<HubTestClient>(hub.port());
    ASSERT_TRUE(holder->subscribe("Tessarion|gst_kim|EN"));
    for (const char* channel : {"Tessarion|gst_kim|DE", "Tessarion|gst_kim"}) {
        HubTestClient second(hub.port());
        second.sendRaw(HubPoruke::OkvirPretplate(channel));
        EXPECT_TRUE(second.closedByHub()) << channel;
    }
    EXPECT_TRUE(hub.waitForLog(": id taken"));
    HubTestClient searcher(hub.port()), secondSearcher(hub.port());
    EXPECT_TRUE(searcher.subscribe("IS_CMatchEN|gst_kim|3")) << "the same player's match connection";
    secondSearcher.sendRaw(HubPoruke::OkvirPretplate("IS_CMatchEN|gst_kim|3"));
    EXPECT_TRUE(secondSearcher.closedByHub()) << "one matchmaking queue";
    // In a room the match ticket proves the player: a new connection with it takes the old one's place
    // (the old one may be dead and not yet found so), and the old one hears the room no more.
    HubTestClient player(hub.port()), back(hub.port());
    EXPECT_TRUE(player.subscribe(roomChannel("r1", "gst_kim", "gst_kim", "gst_lee")));
    EXPECT_TRUE(back.subscribe(roomChannel("r1", "gst_kim", "gst_kim", "gst_lee"))) << "one match room, the newest";
    back.publish("Tu|gst_kim");
    EXPECT_EQ(back.next(), "Tu|gst_kim");
    EXPECT_TRUE(player.drain().empty());
    EXPECT_TRUE(holder->subscribe("Tessarion|gst_kim|DE")) << "its holder may subscribe again";

    holder.reset();
    EXPECT_TRUE(takenWithin(hub, "Tessarion|gst_kim|EN", 2s)) << "a closed connection frees the id";
}

TEST(HubTickets, PresencePayloadsReachTheirAddresseeOnly)
{
    HubProcess hub;
    HubTestClient alice(hub.port()), bob(hub.port()), bobsPhone(hub.port()), carol(hub.port());
    ASSERT_TRUE(alice.subscribe("Tessarion|alice|EN"));
    ASSERT_TRUE(bob.subscribe("Tessarion|bob|EN"));
    ASSERT_TRUE(bobsPhone.subscribe("Tessarion|bob|DE"));
    ASSERT_TRUE(carol.subscribe("Tessarion|carol|EN"));
    const std::vector<std::string> addressed = {"GmZ|alice|bob|Alice|4|0", "CnGmZ|alice|bob", "OdPr|alice|bob",
        "DP|alice|bob"};
    for (const std::string& p : addressed)
        alice.publish(p);
    alice.publish("Tu|alice");                 // not addressed: for nobody
    carol.publish("GmZ|alice|bob|Alice|4|0");  // naming another sender
    ASSERT_TRUE(carol.roundTrip());
    ASSERT_TRUE(alice.roundTrip());
    EXPECT_EQ(bob.drain(), addressed);
    EXPECT_EQ(bobsPhone.drain(), addressed) << "every connection of the addressee";
    EXPECT_EQ(alice.drain(), addressed) << "the sender's echo, once";
    EXPECT_TRUE(carol.drain().empty()) << "a third player on the presence channel hears nothing";
}

TEST(HubTickets, AMatchRoomHoldsOnlyTheTwoPlayersOfItsTicket)
{
    HubProcess hub;
    HubTestClient alice(hub.port()), bob(hub.port());
    ASSERT_TRUE(alice.subscribe("IS_CMatchEN|alice|5"));
    ASSERT_TRUE(bob.subscribe("IS_CMatchEN|bob|5"));
    alice.publish("MO|alice|5|1");
    ASSERT_TRUE(alice.roundTrip());
    bob.publish("MO|bob|5|1");
    std::optional<std::string> pairing = bob.next();
    ASSERT_TRUE(pairing);
    EXPECT_EQ(alice.next(), pairing);
    std::optional<Pairing> read = readPairing(*pairing);
    ASSERT_TRUE(read) << *pairing;
    const std::string room = read->room, ticket = HubPoruke::KartaMeca(*pairing).value_or("");
    ASSERT_TRUE(alice.subscribe(HubPoruke::KanalMeca(room, "alice", ticket)));
    ASSERT_TRUE(bob.subscribe(HubPoruke::KanalMeca(room, "bob", ticket)));

    struct Case {
        const char* name;
        std::string prove;  // the id the connection proves ("": none)
        std::string channel;
    };
    const Case cases[] = {
        {"no ticket", "mallory", HubPoruke::KanalMeca(room, "mallory")},
        {"their ticket under another id", "mallory", HubPoruke::KanalMeca(room, "mallory", ticket)},
        {"their ticket without their proof", "", HubPoruke::KanalMeca(room, "alice", ticket)},
        {"its own ticket of another room", "mallory",
            HubPoruke::KanalMeca(room, "mallory", matchTicket("elsewhere", "mallory", "bob"))},
        {"a ticket for another room", "alice", HubPoruke::KanalMeca(room, "alice", matchTicket("x", "alice", "bob"))},
        {"a forged ticket", "alice", HubPoruke::KanalMeca(room, "alice", room + "|alice|bob|1|" + std::string(64, 'a'))},
        {"an empty ticket", "alice", HubPoruke::KanalMeca(room, "alice", "")},
    };
    for (const Case& c : cases) {
        HubTestClient intruder(hub.port());
        if (!c.prove.empty())
            intruder.present(hubTicket(c.prove));
        intruder.sendRaw(HubPoruke::OkvirPretplate(c.channel));
        intruder.publish("Pog|alice|9|9");
        EXPECT_TRUE(intruder.closedByHub()) << c.name;
    }
    HubTestClient unsubscribed(hub.port());
    unsubscribed.publish("Pog|alice|9|9");
    ASSERT_TRUE(unsubscribed.roundTrip());
    alice.publish("Pog|alice|1|1");
    ASSERT_TRUE(alice.roundTrip());
    EXPECT_EQ(bob.drain(), std::vector<std::string>{"Pog|alice|1|1"}) << "only its players publish into a room";
}

TEST(HubTickets, FriendsArePairedWithTheirMatchTicketAndLookalikesAreNot)
{
    HubProcess hub;
    // The invitee first: the inviter is still A.
    HubTestClient bob(hub.port()), anna(hub.port()), lookalike(hub.port()), third(hub.port());
    ASSERT_TRUE(bob.subscribe("IS_PMatchannabob|bob|7"));
    ASSERT_TRUE(lookalike.subscribe("IS_PMatchannabob|abob|2"));  // "anna" + "abob" is not "annabob"
    ASSERT_TRUE(third.subscribe("IS_PMatchannabob|cid|2"));
    bob.publish("Tu|bob");
    ASSERT_TRUE(anna.subscribe("IS_PMatchannabob|anna|3"));
    std::optional<std::string> toAnna = anna.next(), toBob = bob.next();
    ASSERT_TRUE(toAnna && toBob);
    EXPECT_EQ(toBob, "Tu|bob") << "a friend channel echoes to its sender";
    toBob = bob.next();
    ASSERT_TRUE(toBob);
    EXPECT_EQ(*toAnna, *toBob);
    std::optional<Pairing> pairing = readPairing(*toAnna);
    ASSERT_TRUE(pairing) << *toAnna;
    EXPECT_EQ(pairing->idA + "|" + pairing->idB, "anna|bob") << *toAnna;
    EXPECT_EQ(pairing->room.size(), 32u);
    EXPECT_TRUE(toAnna->starts_with("MPo|anna|bob|" + pairing->room + "|")) << *toAnna;
    EXPECT_TRUE(lookalike.drain().empty());
    EXPECT_TRUE(third.drain().empty()) << "nobody else hears the pair";

    // The other reading of the same channel name: "ann" invites "abob".
    HubTestClient ann(hub.port());
    ASSERT_TRUE(ann.subscribe("IS_PMatchannabob|ann|1"));
    std::optional<std::string> toAnn = ann.next(), toAbob = lookalike.next();
    ASSERT_TRUE(toAnn && toAbob);
    EXPECT_EQ(*toAnn, *toAbob);
    std::optional<Pairing> other = readPairing(*toAnn);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->idA + "|" + other->idB, "ann|abob");
    EXPECT_TRUE(third.drain().empty());
}

TEST(HubTickets, ARematchPairsOnlyTheTwoPlayersOfTheFinishedMatch)
{
    HubProcess hub;
    const std::string ticket = matchTicket("0123456789abcdef0123456789abcdef", "anna", "bob");
    const std::string channelAnna = HubPoruke::KanalRevansa(ticket, "anna");
    const std::string channelBob = HubPoruke::KanalRevansa(ticket, "bob");
    const std::string name = std::string(HubPoruke::ImeKanala(channelBob));
    ASSERT_EQ(name, "IS_RMatchannabob#0123456789abcdef0123456789abcdef");

    struct Case {
        const char* name;
        std::string prove;  // the id the connection proves
        std::string channel;
    };
    const std::string theirs(HubPoruke::OdPolja(channelBob, 2).value_or(""));
    const std::string own = matchTicket("fedcba9876543210fedcba9876543210", "mallory", "bob");
    const Case cases[] = {
        {"no ticket", "mallory", name + "|mallory"},
        {"their ticket under another id", "mallory", name + "|mallory|" + theirs},
        {"its own match's ticket on their request", "mallory", name + "|mallory|" + own},
        {"their ticket on another room's request", "bob", "IS_RMatchannabob#x|bob|" + theirs},
        {"a forged ticket", "bob",
            name + "|bob|0123456789abcdef0123456789abcdef|anna|bob|1|" + std::string(64, 'a')},
        {"no room in the name", "bob", "IS_RMatchannabob|bob|" + theirs},
    };
    for (const Case& c : cases) {
        HubTestClient intruder(hub.port());
        intruder.present(hubTicket(c.prove));
        intruder.sendRaw(HubPoruke::OkvirPretplate(c.channel));
        EXPECT_TRUE(intruder.closedByHub()) << c.name;
    }

    // Bob asks first and waits alone; Anna's request accepts his. Anna stays A, as in the finished match.
    HubTestClient bob(hub.port()), anna(hub.port());
    ASSERT_TRUE(bob.subscribe(channelBob));
    EXPECT_TRUE(bob.drainQuiet(200ms).empty()) << "a lone request is not answered";
    ASSERT_TRUE(anna.subscribe(channelAnna));
    std::optional<std::string> toAnna = anna.next(), toBob = bob.next();
    ASSERT_TRUE(toAnna && toBob);
    EXPECT_EQ(*toAnna, *toBob);
    std::optional<Pairing> pairing = readPairing(*toAnna);
    ASSERT_TRUE(pairing) << *toAnna;
    EXPECT_EQ(pairing->idA + "|" + pairing->idB, "anna|bob");
    EXPECT_NE(pairing->room, "0123456789abcdef0123456789abcdef") << "a rematch gets a room of its own";

    // The new ticket admits both to the new room, and asks for the next rematch in turn.
    const std::string next = HubPoruke::KartaMeca(*toAnna).value_or("");
    ASSERT_TRUE(anna.subscribe(HubPoruke::KanalMeca(pairing->room, "anna", next)));
    ASSERT_TRUE(bob.subscribe(HubPoruke::KanalMeca(pairing->room, "bob", next)));
    anna.publish("Tu|anna");
    EXPECT_EQ(bob.next(), "Tu|anna");
    HubTestClient again(hub.port());
    EXPECT_TRUE(again.subscribe(HubPoruke::KanalRevansa(next, "bob")));
}
