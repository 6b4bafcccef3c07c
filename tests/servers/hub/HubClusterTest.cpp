// Hub nodes joined through a real redis-server on loopback: what a player sees must be what one hub gives.
#include "HubTestSupport.h"

#include "hub/HubPoruke.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <set>
#include <thread>

using namespace hubtest;

namespace {

constexpr const char* heartbeat = "0.2";  // presence expires after three: 0.6 s

// GTEST_SKIP returns from the function it stands in, so this has to be a macro used directly in
// the test body. It comes first in each test, before a RedisProcess is created.
#define REQUIRE_REDIS()             \
    if (!RedisProcess::available()) \
    GTEST_SKIP() << "redis-server is not installed (deps/install test installs it); cluster tests skipped"

// All nodes of a test share one Redis address and differ in their id. The short heartbeat keeps
// the wait for a dead node's expiry under a second.
std::unique_ptr<HubProcess> node(const RedisProcess& redis, const char* id)
{
    return std::make_unique<HubProcess>(
        std::vector<std::string>{"--redis", redis.address(), "--node-id", id, "--heartbeat", heartbeat});
}

// Asks "BI" + language until the answer is `expected` or the deadline passes; returns the last answer.
std::string countsBecome(HubTestClient& asker, const std::string& expected, std::chrono::milliseconds deadline = 3s)
{
    auto until = std::chrono::steady_clock::now() + deadline;
    std::string last;
    while (std::chrono::steady_clock::now() < until) {
        asker.publish("BIEN");
        // No answer in time becomes an empty string, which does not match, so the loop simply asks
        // again.
        last = asker.next().value_or("");
        if (last == expected)
            break;
        std::this_thread::sleep_for(50ms);
    }
    // After a timeout this is the last wrong answer. Callers compare it once more, so a failure
    // shows what the node really said.
    return last;
}

// Waits until both nodes have joined (their logs say so) and a payload crosses from one to the other.
void waitUntilJoined(HubProcess& a, HubProcess& b)
{
    ASSERT_TRUE(a.waitForLog("joined the cluster", 5s)) << a.log();
    ASSERT_TRUE(b.waitForLog("joined the cluster", 5s)) << b.log();
}

// Subscriptions reach Redis asynchronously: publishes `payload` from `sender` until `receiver` (on another
// node) gets it, for up to 5 s. True when it crossed.
bool crosses(HubTestClient& sender, const std::string& payload, HubTestClient& receiver)
{
    // 50 tries of 100 ms give the 5 s. Copies from earlier tries can still be on their way when
    // this returns, so a test that goes on to check exact payloads drains the receiver first.
    for (int i = 0; i < 50; ++i) {
        sender.publish(payload);
        if (receiver.next(100ms) == payload)
            return true;
    }
    return false;
}

}  // namespace

TEST(HubCluster, DeliversAcrossNodesOnceEachInPublisherOrderWithTheEcho)
{
    REQUIRE_REDIS();
    RedisProcess redis;
    auto a = node(redis, "a"), b = node(redis, "b");
    waitUntilJoined(*a, *b);
    HubTestClient onA(a->port()), onB(b->port()), otherChannel(b->port());
    ASSERT_TRUE(onA.subscribe(roomChannel("room", "alice", "alice", "bob")));
    ASSERT_TRUE(onB.subscribe(roomChannel("room", "bob", "alice", "bob")));
    ASSERT_TRUE(otherChannel.subscribe(roomChannel("else", "carol", "carol", "dave")));
    ASSERT_TRUE(crosses(onA, "Tu|alice", onB));
    onA.drainQuiet(100ms);
    onB.drainQuiet(100ms);

    constexpr int count = 10'000;
    for (int i = 0; i < count; ++i) {
        onA.publish("Pog|alice|" + std::to_string(i));
        onB.publish("Pog|bob|" + std::to_string(i));
    }
    for (HubTestClient* reader : {&onA, &onB}) {
        std::map<std::string, int> nextOf = {{"alice", 0}, {"bob", 0}};
        int seen = 0;
        while (seen < 2 * count) {
            std::optional<std::string> p = reader->next(3s);
            ASSERT_TRUE(p) << "after " << seen << " payloads";
            // "Pog|<who>|<n>", parsed by hand: a regular expression per payload is slow in sanitized builds.
            std::size_t cut = p->rfind('|');
            ASSERT_TRUE(p->starts_with("Pog|") && cut > 4) << *p;
            std::string who = p->substr(4, cut - 4);
            ASSERT_TRUE(nextOf.contains(who)) << *p;
            ASSERT_EQ(p->substr(cut + 1), std::to_string(nextOf[who]++)) << "out of order or repeated: " << *p;
            ++seen;
        }
        EXPECT_TRUE(reader->drainQuiet(200ms).empty()) << "nothing more than once";
    }
    EXPECT_TRUE(otherChannel.drainQuiet(100ms).empty());
}

TEST(HubCluster, CountsAndListsPlayersOfAllNodesAndDropsADeadNode)
{
    REQUIRE_REDIS();
    RedisProcess redis;
    auto a = node(redis, "a"), b = node(redis, "b");
    waitUntilJoined(*a, *b);
    HubTestClient p1(a->port()), p2(b->port()), p3(b->port()), asker(a->port()), askerOnB(b->port());
    ASSERT_TRUE(p1.subscribe("Tessarion|p1|EN"));
    ASSERT_TRUE(p2.subscribe("Tessarion|p2|EN"));
    ASSERT_TRUE(p3.subscribe("Tessarion|p3|DE"));
    // Each node learns the other's counts and ids together, from the other's heartbeat, at its own time:
    // both must have heard before either list is asked for (a player may ask only once in a while).
    EXPECT_EQ(countsBecome(asker, "BI|3|2|2"), "BI|3|2|2") << "node a counts b's players per language";
    EXPECT_EQ(countsBecome(askerOnB, "BI|3|2|2"), "BI|3|2|2") << "node b counts a's players";
    for (HubTestClient* player : {&p1, &p2}) {
        player->publish("PR");
        std::optional<std::string> pr = player->next();
        ASSERT_TRUE(pr);
        for (const char* id : {"p1#", "p2#", "p3#"})
            EXPECT_NE(pr->find(id), std::string::npos) << *pr;
    }

    auto killed = std::chrono::steady_clock::now();
    b->kill();
    EXPECT_EQ(countsBecome(asker, "BI|1|2|1"), "BI|1|2|1") << "a dead node leaves the counts";
    auto gone = std::chrono::steady_clock::now() - killed;
    EXPECT_LT(gone, 2s) << "within the expiry of three heartbeats and one more beat";
}

TEST(HubCluster, PairsSearchersOnDifferentNodesOnceAndOnlyThem)
{
    REQUIRE_REDIS();
    RedisProcess redis;
    std::vector<std::unique_ptr<HubProcess>> nodes;
    for (const char* id : {"n1", "n2", "n3", "n4"})
        nodes.push_back(node(redis, id));
    for (auto& n : nodes)
        ASSERT_TRUE(n->waitForLog("joined the cluster", 5s));

    // Two searchers on two nodes, and an onlooker out of range.
    HubTestClient first(nodes[0]->port()), second(nodes[1]->port()), onlooker(nodes[1]->port());
    HubTestClient witnessOnFirst(nodes[0]->port()), witnessOnSecond(nodes[1]->port());
    ASSERT_TRUE(first.subscribe("IS_CMatchEN|first|5"));
    ASSERT_TRUE(second.subscribe("IS_CMatchEN|second|6"));
    ASSERT_TRUE(onlooker.subscribe("IS_CMatchEN|look|50"));
    ASSERT_TRUE(witnessOnFirst.subscribe("Svjedoci|w1"));
    ASSERT_TRUE(witnessOnSecond.subscribe("Svjedoci|w2"));
    first.publish("MO|first|5|1");
    onlooker.publish("MO|look|50|0");
    first.publish("BIEN");  // the node has taken the request once the answer is back
    ASSERT_TRUE(first.next());
    // The node queues the request in Redis on the connection it relays payloads on: once a payload it
    // relayed after taking the request has crossed, the first searcher waits in Redis, and is the one who
    // waited longer.
    ASSERT_TRUE(crosses(witnessOnFirst, "Tu|w1", witnessOnSecond));
    second.publish("MO|second|6|1");
    std::optional<std::string> toFirst = first.next(), toSecond = second.next();
    ASSERT_TRUE(toFirst && toSecond);
    EXPECT_EQ(*toFirst, *toSecond);
    EXPECT_TRUE(std::regex_match(*toFirst, std::regex(R"(MPo\|first\|second\|[0-9a-f]{32}\|\d+\|[0-9a-f]{64})")))
        << *toFirst;
    EXPECT_TRUE(readPairing(*toFirst)) << "signed as on a single node";
    EXPECT_TRUE(onlooker.drainQuiet(200ms).empty()) << "the room stays between the two";

    // 200 searchers spread over four nodes: every one paired exactly once, both sides with the same room.
    constexpr int searchers = 200;
    std::vector<std::unique_ptr<HubTestClient>> clients;
    for (int i = 0; i < searchers; ++i) {
        clients.push_back(std::make_unique<HubTestClient>(nodes[i % nodes.size()]->port()));
        ASSERT_TRUE(clients.back()->subscribe("IS_FMatchEN|s" + std::to_string(i) + "|10"));
    }
    for (int i = 0; i < searchers; ++i)
        clients[i]->publish("MO|s" + std::to_string(i) + "|10|30");
    std::map<std::string, std::set<std::string>> playersOfRoom;
    for (int i = 0; i < searchers; ++i) {
        std::optional<std::string> answer = clients[i]->next(5s);
        ASSERT_TRUE(answer) << "searcher " << i << " was never paired";
        std::smatch m;
        ASSERT_TRUE(std::regex_match(*answer, m, std::regex(R"(MPo\|(s\d+)\|(s\d+)\|([0-9a-f]{32})\|\d+\|[0-9a-f]{64})")))
            << *answer;
        std::string self = "s" + std::to_string(i);
        EXPECT_TRUE(m[1] == self || m[2] == self) << *answer;
        EXPECT_NE(m[1], m[2]);
        playersOfRoom[m[3]].insert(self);
    }
    EXPECT_EQ(playersOfRoom.size(), std::size_t(searchers / 2));
    for (const auto& [room, players] : playersOfRoom)
        EXPECT_EQ(players.size(), 2u) << room;
    for (auto& client : clients)
        EXPECT_FALSE(client->next(1ms)) << "paired twice";
}

TEST(HubCluster, FriendsOnDifferentNodesArePairedAndInvitationsReachOnlyTheirAddressee)
{
    REQUIRE_REDIS();
    RedisProcess redis;
    auto a = node(redis, "a"), b = node(redis, "b");
    waitUntilJoined(*a, *b);
    HubTestClient anna(a->port()), bob(b->port()), third(b->port());
    ASSERT_TRUE(third.subscribe("IS_PMatchannabob|abob|2"));
    ASSERT_TRUE(anna.subscribe("IS_PMatchannabob|anna|3"));
    ASSERT_TRUE(bob.subscribe("IS_PMatchannabob|bob|7"));
    std::optional<std::string> toAnna = anna.next(3s), toBob = bob.next(3s);
    ASSERT_TRUE(toAnna && toBob);
    EXPECT_EQ(*toAnna, *toBob);
    std::optional<Pairing> pairing = readPairing(*toAnna);
    ASSERT_TRUE(pairing) << *toAnna;
    EXPECT_EQ(pairing->idA + "|" + pairing->idB, "anna|bob");
    EXPECT_TRUE(third.drainQuiet(200ms).empty());

    HubTestClient inviter(a->port()), invitee(b->port()), onlooker(b->port()), onlookerOnA(a->port());
    ASSERT_TRUE(inviter.subscribe("Tessarion|anna|EN"));
    ASSERT_TRUE(invitee.subscribe("Tessarion|bob|EN"));
    ASSERT_TRUE(onlooker.subscribe("Tessarion|carol|EN"));
    ASSERT_TRUE(onlookerOnA.subscribe("Tessarion|dan|EN"));
    const std::string invitation = "GmZ|anna|bob|Anna|3|0";
    ASSERT_TRUE(crosses(inviter, invitation, invitee)) << "the other node delivers to its addressee";
    inviter.publish("Tu|anna");
    EXPECT_TRUE(invitee.drainQuiet(300ms).empty()) << "what is for nobody crosses to nobody";
    EXPECT_TRUE(onlooker.drainQuiet(100ms).empty());
    EXPECT_TRUE(onlookerOnA.drain().empty());
}

TEST(HubCluster, AGuestIdOnlineOnOneNodeIsRefusedOnAnotherOnceTheHeartbeatToldIt)
{
    REQUIRE_REDIS();
    RedisProcess redis;
    auto a = node(redis, "a"), b = node(redis, "b");
    waitUntilJoined(*a, *b);
    HubTestClient holder(a->port()), asker(b->port());
    ASSERT_TRUE(holder.subscribe("Tessarion|gst_kim|EN"));
    ASSERT_EQ(countsBecome(asker, "BI|1|2|1"), "BI|1|2|1") << "node b has heard of the guest";
    HubTestClient twin(b->port());
    twin.sendRaw(HubPoruke::OkvirPretplate("Tessarion|gst_kim|EN"));
    EXPECT_TRUE(twin.closedByHub());
    EXPECT_TRUE(b->waitForLog(": id taken"));
}

TEST(HubCluster, SecondSubscriptionReplacesTheFirstAcrossNodes)
{
    REQUIRE_REDIS();
    RedisProcess redis;
    auto a = node(redis, "a"), b = node(redis, "b");
    waitUntilJoined(*a, *b);
    HubTestClient mover(a->port()), oldPeer(b->port()), newPeer(b->port());
    ASSERT_TRUE(mover.subscribe(roomChannel("old", "m", "m", "o")));
    ASSERT_TRUE(oldPeer.subscribe(roomChannel("old", "o", "m", "o")));
    ASSERT_TRUE(newPeer.subscribe(roomChannel("new", "n", "m", "n")));
    ASSERT_TRUE(mover.subscribe(roomChannel("new", "m", "m", "n")));
    EXPECT_TRUE(crosses(newPeer, "Tu|n", mover)) << "the new channel reaches the mover from the other node";
    mover.drainQuiet(100ms);
    oldPeer.publish("Tu|o");
    EXPECT_EQ(oldPeer.next(), "Tu|o");
    EXPECT_TRUE(mover.drainQuiet(300ms).empty()) << "the old channel no longer does";
}

TEST(HubCluster, RedisOutageKeepsLocalDeliveryAndTheClusterHeals)
{
    REQUIRE_REDIS();
    RedisProcess redis;
    auto a = node(redis, "a"), b = node(redis, "b");
    waitUntilJoined(*a, *b);
    HubTestClient a1(a->port()), a2(a->port()), onB(b->port()), asker(a->port());
    ASSERT_TRUE(a1.subscribe("Tessarion|a1|EN"));
    ASSERT_TRUE(a2.subscribe("Tessarion|a2|EN"));
    ASSERT_TRUE(onB.subscribe("Tessarion|b1|EN"));
    // The outage may start only once both nodes know of all three players; otherwise the later
    // fall to 2 would prove nothing.
    ASSERT_EQ(countsBecome(asker, "BI|3|2|3"), "BI|3|2|3");

    redis.stop();
    // Waits until node a has noticed the outage, so that the deliveries below happen without
    // Redis.
    ASSERT_TRUE(a->waitForLog("unreachable"));
    auto outageEnds = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < outageEnds) {
        // Both players are on node a, so this path must not need Redis. The echo to a1 is read
        // too, which leaves both queues empty for the next round.
        a1.publish("DP|a1|a2");
        ASSERT_EQ(a2.next(), "DP|a1|a2") << "local delivery goes on";
        ASSERT_EQ(a1.next(), "DP|a1|a2");
        std::this_thread::sleep_for(250ms);
    }
    // The player on node b drops out of the count, leaving a1 and a2, both EN.
    EXPECT_EQ(countsBecome(asker, "BI|2|2|2", 1s), "BI|2|2|2") << "alone, a node counts its own players";
    redis.start();
    // Both nodes must have reconnected before the shared counts and the delivery from b to a are
    // checked.
    ASSERT_TRUE(a->waitForLog("redis answers again", 5s)) << a->log();
    ASSERT_TRUE(b->waitForLog("redis answers again", 5s)) << b->log();
    EXPECT_EQ(countsBecome(asker, "BI|3|2|3"), "BI|3|2|3") << "the counts heal";
    EXPECT_TRUE(crosses(onB, "DP|b1|a1", a1)) << "delivery across nodes heals";
}
