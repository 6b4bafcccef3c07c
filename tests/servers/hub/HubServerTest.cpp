// Black-box tests of tessarion-hub: the real binary on a loopback port, spoken to over real TCP.
#include "HubTestSupport.h"

#include "support/FreePort.h"
#include "support/MetricsScrape.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <thread>

using namespace hubtest;
using Buffer = HubTestClient::ReceiveBuffer;

namespace {

// Builds the expected list for comparisons with drain(). The parentheses of the call also keep the
// commas of a braced list from splitting the arguments of a test macro.
std::vector<std::string> payloads(std::initializer_list<const char*> texts)
{
    return {texts.begin(), texts.end()};
}

// A channel every subscriber shares (a matchmaking queue), for relaying to more than a room's two players.
const std::string shared = "IS_FMatchXX";

}  // namespace

TEST(HubServer, RelaysToEverySubscriberOfAChannelInOrderWithEcho)
{
    HubProcess hub;
    HubTestClient a(hub.port()), b(hub.port()), other(hub.port());
    ASSERT_TRUE(a.connected() && b.connected() && other.connected());
    a.subscribe(roomChannel("room1", "alice", "alice", "bob"));
    b.subscribe(roomChannel("room1", "bob", "alice", "bob"));
    other.subscribe(roomChannel("room2", "carol", "carol", "dave"));
    a.publish("Pog|alice|5|2|V-1.5");
    a.publish("Pocni|alice");
    b.publish("Pocni|bob");
    ASSERT_TRUE(b.roundTrip());  // the hub has read bob's payload before alice's round trip
    // Each publisher's payloads keep their order; every subscriber sees the same interleaving.
    std::vector<std::string> seenByA = a.drain();
    EXPECT_EQ(seenByA, b.drain());
    std::vector<std::string> alicesOnly;
    for (const std::string& p : seenByA)
        if (p.find("alice") != std::string::npos)
            alicesOnly.push_back(p);
    EXPECT_EQ(alicesOnly, payloads({"Pog|alice|5|2|V-1.5", "Pocni|alice"}));
    EXPECT_EQ(seenByA.size(), 3u);
    EXPECT_TRUE(other.drain().empty()) << "another channel must not see these";
}

TEST(HubServer, SecondSubscriptionReplacesTheFirst)
{
    HubProcess hub;
    HubTestClient mover(hub.port()), oldPeer(hub.port()), newPeer(hub.port());
    mover.subscribe("IS_CMatchEN|m|3");
    oldPeer.subscribe("IS_CMatchEN|o|3");
    newPeer.subscribe(roomChannel("abc", "n", "m", "n"));
    mover.subscribe(roomChannel("abc", "m", "m", "n"));
    mover.publish("Tu|m");
    EXPECT_EQ(mover.next(), "Tu|m");
    EXPECT_EQ(newPeer.next(), "Tu|m");
    oldPeer.publish("Tu|o");
    EXPECT_EQ(oldPeer.next(), "Tu|o");
    EXPECT_TRUE(mover.drain().empty());
}

TEST(HubServer, AnswersOnlineCountsVersionAndPlayersOnline)
{
    // The version differs from the default 2 seen in other tests, so the middle field of the
    // answers shows whether the option is used.
    HubProcess hub({"--version", "3"});
    HubTestClient en1(hub.port()), en2(hub.port()), de(hub.port()), searcher(hub.port()), asker(hub.port());
    en1.subscribe("Tessarion|p1|EN");
    en2.subscribe("Tessarion|p2|EN");
    de.subscribe("Tessarion|p3|NJ");
    searcher.subscribe("IS_CMatchEN|p4|1");  // not a presence channel: not online
    de.publish("OV");
    en1.publish("BIEN");
    // Three presence connections, version 3, two of them EN. The FR answer below keeps the first
    // two fields and has 0 as its last.
    EXPECT_EQ(en1.next(), "BI|3|3|2");
    asker.publish("BIFR");  // asking for counts needs no subscription
    EXPECT_EQ(asker.next(), "BI|3|3|0");
    asker.publish("PR");  // the players online only to a presence connection
    EXPECT_TRUE(asker.drain().empty());
    de.publish("PR");
    std::optional<std::string> pr = de.next();
    ASSERT_TRUE(pr);
    // The order of the players is not fixed. The pattern alone would accept the same id three
    // times, so the loop below checks that each one is present.
    EXPECT_TRUE(std::regex_match(*pr, std::regex(R"(PR\|((p1|p2|p3)#){3})"))) << *pr;
    for (const char* id : {"p1#", "p2#", "p3#"})
        EXPECT_NE(pr->find(id), std::string::npos) << *pr;
    // Requests are answered to the asker only and are not relayed; "OV" is not answered at all.
    EXPECT_TRUE(en2.drain().empty());
    de.publish("PR");
    EXPECT_TRUE(de.drain().empty()) << "asked again too soon";

    en2.close();
    // The hub has to notice the closed connection before the next count, or en2 might still be
    // included.
    ASSERT_TRUE(hub.waitForLog("closed by peer"));
    en1.publish("BIEN");
    EXPECT_EQ(en1.next(), "BI|2|3|1");
}

TEST(HubServer, DropsForgedHubAnswersAndPayloadsWithAnotherSenderId)
{
    HubProcess hub;
    HubTestClient liar(hub.port()), victim(hub.port());
    liar.subscribe("Tessarion|liar|EN");
    victim.subscribe("Tessarion|victim|EN");
    for (const char* forged : {"BI|1|3|1", "PR|x#", "MPo|liar|victim|room|1|ab", "GmZ|victim|liar|Name|1|0",
             "OdPr|victim|liar", "Solo", "JPr|GmZ|victim|liar|Name|1|0"})
        liar.publish(forged);
    // An honest payload passes.
    liar.publish("DP|liar|victim");
    ASSERT_TRUE(liar.roundTrip());
    EXPECT_EQ(victim.drain(), payloads({"DP|liar|victim"}));
}

TEST(HubServer, PairsSearchersInRangeAndTellsOnlyThem)
{
    HubProcess hub;
    HubTestClient a(hub.port()), b(hub.port()), far(hub.port()), onlooker(hub.port());
    a.subscribe("IS_CMatchEN|a|5");
    far.subscribe("IS_CMatchEN|far|20");
    onlooker.subscribe("IS_CMatchEN|look|50");
    b.subscribe("IS_CMatchEN|b|6");
    a.publish("MO|a|5|1");
    far.publish("MO|far|20|30");  // a's range 1 does not reach 20
    onlooker.publish("MO|look|50|0");
    b.publish("MO|b|6|1");

    std::optional<std::string> toA = a.next();
    std::optional<std::string> toB = b.next();
    ASSERT_TRUE(toA && toB);
    EXPECT_EQ(*toA, *toB);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(*toA, m, std::regex(R"(MPo\|a\|b\|([0-9a-f]{32})\|\d+\|[0-9a-f]{64})"))) << *toA;
    EXPECT_TRUE(readPairing(*toA)) << "the pairing carries a valid match ticket";
    // Each drain's round trip also orders that connection's own "MO" before the next check.
    EXPECT_TRUE(far.drain().empty());
    EXPECT_TRUE(onlooker.drain().empty()) << "the room must stay between the two players";
    EXPECT_TRUE(a.drain().empty()) << "exactly one pairing";

    // "far" waits until someone's range reaches it; a new "MO" replaces the old range.
    HubTestClient c(hub.port());
    c.subscribe("IS_CMatchEN|c|10");
    c.publish("MO|c|10|3");
    ASSERT_TRUE(c.roundTrip());
    EXPECT_TRUE(far.drain().empty());
    c.publish("MO|c|10|11");
    std::optional<std::string> toFar = far.next();
    ASSERT_TRUE(toFar);
    EXPECT_TRUE(std::regex_match(*toFar, std::regex(R"(MPo\|far\|c\|[0-9a-f]{32}\|\d+\|[0-9a-f]{64})"))) << *toFar;
    EXPECT_NE(toFar->substr(toFar->size() - 32), m[1].str()) << "every pairing gets a fresh room";
}

TEST(HubServer, SearcherLeavesQueueOnDisconnectOnOtherChannelsAndForBadRequests)
{
    HubProcess hub;
    {
        // The inner block closes this connection while its search is still waiting, so the
        // searcher must leave the queue with it.
        HubTestClient gone(hub.port());
        gone.subscribe("IS_CMatchEN|gone|5");
        gone.publish("MO|gone|5|30");
        gone.publish("OV");
        // "OV" gets no answer, so this just waits out the 300 ms, which gives the hub time to read
        // the search before the connection closes.
        gone.next(300ms);
    }
    ASSERT_TRUE(hub.waitForLog("closed by peer"));
    HubTestClient fun(hub.port()), german(hub.port()), liar(hub.port()), b(hub.port());
    // All valid searches here have level 5 and range 30, so levels never keep two players apart.
    // What separates them is the channel: fun is on another kind of match and german on another
    // language.
    fun.subscribe("IS_FMatchEN|fun|5");
    fun.publish("MO|fun|5|30");
    german.subscribe("IS_CMatchNJ|ger|5");
    german.publish("MO|ger|5|30");
    liar.subscribe("IS_CMatchEN|liar|5");
    // Three requests that must not enter the queue: an id other than the one subscribed with, a
    // level that is not a number, and a negative range. If one of them were accepted, b would be
    // paired with it below.
    liar.publish("MO|someoneelse|5|30");
    liar.publish("MO|liar|x|30");
    liar.publish("MO|liar|5|-1");
    b.subscribe("IS_CMatchEN|b|5");
    b.publish("MO|b|5|30");
    // The liar's requests have all been read after this, and b's drain makes its own round trip,
    // so the empty result is not a matter of timing.
    ASSERT_TRUE(liar.roundTrip());
    EXPECT_TRUE(b.drain().empty()) << "nobody valid waits on this channel";
    EXPECT_TRUE(fun.drain().empty());
    EXPECT_TRUE(german.drain().empty());
}

TEST(HubServer, BadFramingClosesOnlyThatConnection)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"oversized payload", "__J2P__" + std::string(64 * 1024 + 8, 'x'), "frame too long"},
        {"oversized channel", "__SUB__" + std::string(70 * 1024, 'c'), "frame too long"},
        {"text before a start marker", "hello__J2P__OV__J3K__", "text outside a frame"},
        {"start marker inside a payload", "__J2P__a__SUB__b__J3K__", "marker inside a frame"},
        {"empty channel name", "__SUB__|id__ENDSUB__", "empty channel name"},
    };
    HubProcess hub;
    HubTestClient a(hub.port()), b(hub.port());
    a.subscribe(roomChannel("r", "a", "a", "b"));
    b.subscribe(roomChannel("r", "b", "a", "b"));
    for (const Case& c : cases) {
        HubTestClient bad(hub.port());
        bad.sendRaw(c.bytes);
        EXPECT_TRUE(bad.closedByHub()) << c.name;
        EXPECT_TRUE(hub.waitForLog(c.reason)) << c.name;
    }
    // A payload of exactly the cap is fine.
    std::string big = "Tu|a|" + std::string(64 * 1024 - 5, 'y');
    a.publish(big);
    EXPECT_TRUE(b.next() == big);
    EXPECT_TRUE(a.next() == big);
}

TEST(HubServer, SlowConsumerIsClosedWhileOthersKeepReceiving)
{
    HubProcess hub;
    HubTestClient publisher(hub.port()), reader(hub.port()), stalled(hub.port(), Buffer::Small);
    publisher.subscribe(shared + "|p|1");
    reader.subscribe(shared + "|r|1");
    stalled.subscribe(shared + "|s|1");
    const std::string payload = "Tu|p|" + std::string(32 * 1024, 'z');
    bool closed = false;
    // Far more than 1 MiB plus every kernel buffer on the way; the reader keeps up, "stalled" never reads.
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

TEST(HubServer, OutputBudgetClosesTheLargestHoldersFirstAndOthersAreServed)
{
    // The budget is below the cap of one connection, so only the budget can close these.
    HubProcess hub({"--output-budget", "0.5"});
    HubTestClient publisher(hub.port()), reader(hub.port());
    HubTestClient early(hub.port(), Buffer::Small), late(hub.port(), Buffer::Small);  // #3 and #4
    HubTestClient elsewhere(hub.port()), elsewherePeer(hub.port());
    publisher.subscribe(shared + "|p|1");
    reader.subscribe(shared + "|r|1");
    elsewhere.subscribe(roomChannel("o", "e", "e", "f"));
    elsewherePeer.subscribe(roomChannel("o", "f", "e", "f"));
    early.subscribe(shared + "|early|1");
    const std::string payload = "Tu|p|" + std::string(16 * 1024, 'z');
    for (int i = 0; i < 40; ++i) {
        publisher.publish(payload);
        ASSERT_TRUE(reader.next() == payload) << i;
        ASSERT_TRUE(publisher.next() == payload) << i;
    }
    late.subscribe(shared + "|late|1");
    bool trimmed = false;
    for (int i = 0; i < 400 && !trimmed; ++i) {
        publisher.publish(payload);
        ASSERT_TRUE(reader.next() == payload) << i;
        ASSERT_TRUE(publisher.next() == payload) << i;
        trimmed = hub.log().find("output budget") != std::string::npos;
    }
    ASSERT_TRUE(trimmed);
    std::smatch first;
    std::string log = hub.log();
    ASSERT_TRUE(std::regex_search(log, first, std::regex(R"(disconnect #(\d+): output budget)")));
    EXPECT_EQ(first[1], "3") << "the connection holding the most goes first";
    EXPECT_TRUE(early.closedByHub());
    elsewhere.publish("Tu|e");
    EXPECT_EQ(elsewherePeer.next(), "Tu|e");
    EXPECT_EQ(hub.log().find("slow consumer"), std::string::npos);
}

TEST(HubServer, OutputBudgetCountsASharedPayloadOnceSoReceiversThatKeepUpStay)
{
    // Bursts of four 32 KiB payloads to 64 receivers: 8 MiB a burst if each receiver's share counted in
    // full, 128 KiB actually held, under a budget of 0.5 MiB. So many connections exceed the log's lines per
    // second: the closes are counted in the metrics.
    const int metricsPort = testsupport::freeLoopbackPort();
    HubProcess hub({"--output-budget", "0.5", "--metrics-port", std::to_string(metricsPort)});
    ASSERT_TRUE(hub.waitForLog("metrics on 127.0.0.1:" + std::to_string(metricsPort)));
    auto closedFor = [&](const std::string& reason) {
        double n = testsupport::metricValue(metricsPort,
            R"(tessarion_hub_connection_events_total{event="disconnect",reason=")" + reason + R"("})");
        return n < 0 ? 0 : n;  // absent: none yet
    };
    HubTestClient publisher(hub.port());
    ASSERT_TRUE(publisher.subscribe(shared + "|p|1"));
    std::vector<std::unique_ptr<HubTestClient>> receivers;
    for (int r = 0; r < 64; ++r) {
        receivers.push_back(std::make_unique<HubTestClient>(hub.port()));
        ASSERT_TRUE(receivers.back()->subscribe(shared + "|r" + std::to_string(r) + "|1"));
    }
    auto burstReachesAll = [&](int burst) {
        std::vector<std::string> sent;
        for (int i = 0; i < 4; ++i) {
            sent.push_back("Tu|p|" + std::to_string(burst) + "|" + std::to_string(i) + "|" + std::string(32 * 1024, 'z'));
            publisher.publish(sent.back());
        }
        for (auto& receiver : receivers)
            for (const std::string& payload : sent)
                if (receiver->next() != payload)
                    return false;
        for (const std::string& payload : sent)
            if (publisher.next() != payload)
                return false;
        return true;
    };
    for (int burst = 0; burst < 5; ++burst)
        ASSERT_TRUE(burstReachesAll(burst)) << "burst " << burst;
    EXPECT_EQ(closedFor("output budget"), 0);

    // What only a receiver that stopped reading holds counts in full: the budget still closes it, and only it.
    HubTestClient stalled(hub.port(), Buffer::Small);
    ASSERT_TRUE(stalled.subscribe(shared + "|stalled|1"));
    for (int burst = 5; burst < 40 && closedFor("output budget") == 0; ++burst)
        ASSERT_TRUE(burstReachesAll(burst)) << "burst " << burst;
    EXPECT_TRUE(stalled.closedByHub());
    ASSERT_TRUE(burstReachesAll(40)) << "every receiver that kept up is still served";
    EXPECT_EQ(closedFor("output budget"), 1);
    EXPECT_EQ(closedFor("slow consumer"), 0);
}

TEST(HubServer, AFloodIsReadNoFasterThanItsWorkLimitWithoutLossWhileOthersAreServed)
{
    // Each payload to a channel of two costs two deliveries: 100 payloads a second.
    HubProcess hub({"--max-deliveries-per-second", "200"});
    HubTestClient flooder(hub.port()), peer(hub.port()), honest(hub.port()), honestPeer(hub.port());
    ASSERT_TRUE(flooder.subscribe(roomChannel("f", "f", "f", "p")));
    ASSERT_TRUE(peer.subscribe(roomChannel("f", "p", "f", "p")));
    ASSERT_TRUE(honest.subscribe(roomChannel("h", "h", "h", "q")));
    ASSERT_TRUE(honestPeer.subscribe(roomChannel("h", "q", "h", "q")));
    constexpr int count = 150;
    std::string burst;
    for (int i = 0; i < count; ++i)
        burst += "__J2P__Tu|f|" + std::to_string(i) + "__J3K__";
    flooder.sendRaw(burst);
    honest.publish("Tu|h");
    EXPECT_EQ(honestPeer.next(500ms), "Tu|h") << "another connection is not held up";
    std::vector<std::string> early = peer.drainQuiet(300ms);
    EXPECT_LE(early.size(), 101u) << "read no faster than the limit";
    std::vector<std::string> all = early;
    while (std::optional<std::string> p = peer.next(1500ms))
        all.push_back(*p);
    ASSERT_EQ(all.size(), std::size_t(count)) << "nothing is lost";
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(all[i], "Tu|f|" + std::to_string(i));
}

TEST(HubServer, ABurstReadInManyTurnsArrivesWholeAndInOrder)
{
    // One write of many payloads to a channel of three: the hub reads it in several turns of the loop, with
    // frames cut across its reads; each receiver gets every payload once, in order, and others are served.
    HubProcess hub;
    HubTestClient sender(hub.port()), first(hub.port()), second(hub.port()), other(hub.port()), otherPeer(hub.port());
    ASSERT_TRUE(sender.subscribe(shared + "|s|1"));
    ASSERT_TRUE(first.subscribe(shared + "|a|1"));
    ASSERT_TRUE(second.subscribe(shared + "|b|1"));
    ASSERT_TRUE(other.subscribe(roomChannel("o", "o", "o", "q")));
    ASSERT_TRUE(otherPeer.subscribe(roomChannel("o", "q", "o", "q")));
    constexpr int count = 4000;
    std::string burst;
    for (int i = 0; i < count; ++i)
        burst += "__J2P__Tu|s|" + std::to_string(i) + "__J3K__";
    sender.sendRaw(burst);
    other.publish("Tu|o");
    EXPECT_EQ(otherPeer.next(), "Tu|o");
    for (HubTestClient* receiver : {&first, &second, &sender}) {
        int i = 0;
        for (; i < count; ++i) {
            std::optional<std::string> p = receiver->next();
            if (!p || *p != "Tu|s|" + std::to_string(i))
                break;
        }
        EXPECT_EQ(i, count) << "payloads arrived whole and in order up to this one";
        EXPECT_TRUE(receiver->drainQuiet(100ms).empty()) << "and none twice";
    }
}

TEST(HubServer, ALargeChannelGetsLargeAndSmallPayloadsInOrder)
{
    // Large payloads to a large channel are shared between the receivers, small ones copied: mixed in one
    // burst, every receiver still gets each once, in order.
    HubProcess hub;
    HubTestClient sender(hub.port());
    ASSERT_TRUE(sender.subscribe(shared + "|s|1"));
    std::vector<std::unique_ptr<HubTestClient>> receivers;
    for (int r = 0; r < 20; ++r) {
        receivers.push_back(std::make_unique<HubTestClient>(hub.port()));
        ASSERT_TRUE(receivers.back()->subscribe(shared + "|r" + std::to_string(r) + "|1"));
    }
    constexpr int count = 300;
    std::vector<std::string> sent;
    std::string burst;
    for (int i = 0; i < count; ++i) {
        sent.push_back("Tu|s|" + std::to_string(i) + (i % 3 == 0 ? "" : "|" + std::string(400 * (i % 3), 'x')));
        burst += "__J2P__" + sent.back() + "__J3K__";
    }
    sender.sendRaw(burst);
    for (auto& receiver : receivers) {
        int i = 0;
        while (i < count && receiver->next() == sent[i])
            ++i;
        EXPECT_EQ(i, count) << "payloads arrived whole and in order up to this one";
        EXPECT_TRUE(receiver->drainQuiet(50ms).empty()) << "and none twice";
    }
}

TEST(HubServer, AReceiverThatFallsBehindGetsItsBackedUpOutputWholeAndInOrder)
{
    // A burst of shared and copied payloads larger than the kernel holds for a receiver that does not read
    // yet: its output waits in the hub in many pieces and goes out in many partial writes once it reads.
    HubProcess hub;
    HubTestClient sender(hub.port()), late(hub.port(), Buffer::Small);
    ASSERT_TRUE(sender.subscribe(shared + "|s|1"));
    ASSERT_TRUE(late.subscribe(shared + "|late|1"));
    std::vector<std::unique_ptr<HubTestClient>> others;
    for (int r = 0; r < 18; ++r) {
        others.push_back(std::make_unique<HubTestClient>(hub.port()));
        ASSERT_TRUE(others.back()->subscribe(shared + "|r" + std::to_string(r) + "|1"));
    }
    constexpr int count = 1000;
    std::vector<std::string> sent;
    std::string burst;
    for (int i = 0; i < count; ++i) {
        sent.push_back("Tu|s|" + std::to_string(i) + (i % 2 == 0 ? "" : "|" + std::string(1000, 'x')));
        burst += "__J2P__" + sent.back() + "__J3K__";
    }
    sender.sendRaw(burst);
    for (auto& other : others)
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(other->next(), sent[i]);
    int i = 0;
    while (i < count && late.next() == sent[i])
        ++i;
    EXPECT_EQ(i, count) << "payloads arrived whole and in order up to this one";
    EXPECT_TRUE(late.drainQuiet(50ms).empty()) << "and none twice";
    EXPECT_EQ(hub.log().find("slow consumer"), std::string::npos);
}

TEST(HubServer, QuietSubscribersStayAndOnlyCompleteFramesCountAsActivity)
{
    // The two limits are checked apart: the idle limit is for connections without a subscription,
    // the frame limit for a frame that was begun and not finished, whoever sent it.
    HubProcess hub({"--idle-timeout", "0.6", "--frame-timeout", "0.9"});
    HubTestClient neverSubscribed(hub.port()), trickler(hub.port()), keepAlive(hub.port());
    HubTestClient quietPlayer(hub.port()), stuckPlayer(hub.port());
    ASSERT_TRUE(quietPlayer.subscribe("Tessarion|q|EN"));
    ASSERT_TRUE(stuckPlayer.subscribe("Tessarion|s|EN"));
    neverSubscribed.sendRaw("__J2P__O");  // half a frame, never finished
    stuckPlayer.sendRaw("__J2P__O");
    // A start marker and then filler without an end marker. About twenty bytes are sent in the two
    // seconds, so the 71 characters do not run out and the frame stays open throughout.
    const std::string endless = "__J2P__" + std::string(64, 'x');
    auto until = std::chrono::steady_clock::now() + 2s;
    for (std::size_t i = 0; std::chrono::steady_clock::now() < until; ++i) {
        // One byte every 100 ms, well inside the idle limit of 0.6 s. If single bytes counted as
        // activity, this connection would not be closed as idle.
        trickler.sendRaw(std::string_view(endless).substr(i % endless.size(), 1));
        keepAlive.publish("OV");
        std::this_thread::sleep_for(100ms);
    }
    // Two seconds are more than three idle limits and two frame limits.
    EXPECT_TRUE(neverSubscribed.closedByHub(500ms)) << "silence before any subscription";
    EXPECT_TRUE(trickler.closedByHub(500ms)) << "bytes without a complete frame are not activity";
    EXPECT_TRUE(stuckPlayer.closedByHub(500ms)) << "a started frame must end in time, subscribed or not";
    EXPECT_TRUE(hub.waitForLog(": unfinished frame"));
    EXPECT_TRUE(hub.waitForLog(": idle"));
    keepAlive.publish("BIEN");
    // The stuck player has been closed by now, which leaves the quiet one as the only player
    // online. The asker itself is connected but not subscribed to a presence channel, so it does
    // not count.
    EXPECT_EQ(keepAlive.next(), "BI|1|2|1") << "complete frames keep an unsubscribed connection";
    quietPlayer.publish("BIEN");
    EXPECT_EQ(quietPlayer.next(), "BI|1|2|1") << "a subscribed player may stay silent";
}

TEST(HubServer, LimitsConnectionsPerAddressWithoutLockingOutOthers)
{
    HubProcess hub({"--max-per-address", "2"});
    HubTestClient first(hub.port(), Buffer::Normal, "127.0.0.2"), second(hub.port(), Buffer::Normal, "127.0.0.2");
    ASSERT_TRUE(first.subscribe("Tessarion|a1|EN"));
    ASSERT_TRUE(second.subscribe("Tessarion|a2|EN"));
    // A third connection from the same address goes over the limit of two and must be closed,
    // while the two before it stay.
    HubTestClient third(hub.port(), Buffer::Normal, "127.0.0.2");
    EXPECT_TRUE(third.closedByHub());
    EXPECT_TRUE(hub.waitForLog("max connections per address"));
    HubTestClient honest(hub.port());
    EXPECT_TRUE(honest.subscribe("Tessarion|h|EN")) << "another address is still served";
    first.close();
    // The place becomes free when the hub notices the close, so connecting again before this line
    // appears could still be refused.
    ASSERT_TRUE(hub.waitForLog("closed by peer"));
    HubTestClient again(hub.port(), Buffer::Normal, "127.0.0.2");
    EXPECT_TRUE(again.subscribe("Tessarion|a3|EN")) << "a closed connection frees its place";
}

TEST(HubServer, RefusesConnectionsBeyondMaxClients)
{
    HubProcess hub({"--max-clients", "2"});
    HubTestClient one(hub.port()), two(hub.port());
    // A TCP connect can succeed before the hub has accepted the connection. An answer to each of
    // the two shows that both places are really taken before the third one arrives.
    one.publish("BIEN");
    ASSERT_TRUE(one.next());
    two.publish("BIEN");
    ASSERT_TRUE(two.next());
    HubTestClient three(hub.port());
    EXPECT_TRUE(three.closedByHub());
    EXPECT_TRUE(hub.waitForLog("max clients"));
    one.close();
    ASSERT_TRUE(hub.waitForLog("closed by peer"));
    HubTestClient four(hub.port());
    four.publish("BIEN");
    // The freed place is usable again. Nobody has subscribed in this test, so the total and the EN
    // count are both 0 although two clients are connected.
    EXPECT_EQ(four.next(), "BI|0|2|0");
}

TEST(HubServer, LogsConnectionsWithoutPayloadsAndStopsOnSigterm)
{
    HubProcess hub;
    {
        HubTestClient a(hub.port());
        a.subscribe("Tessarion|secretid|EN");
        a.publish("GmZ|secretid|x|SecretName|1|0");
        // The one payload is the client's own echo. It shows that the hub really handled the id
        // and the name before the log is searched for them.
        EXPECT_EQ(a.drain().size(), 1u);
    }
    ASSERT_TRUE(hub.waitForLog("disconnect #1: closed by peer"));
    // A stop by signal must be an orderly one with exit status 0. The log is read after it, so
    // that the final "stopped" line is included.
    EXPECT_EQ(hub.stop(), 0);
    std::string log = hub.log();
    EXPECT_NE(log.find("connect #1 from 127.0.0.1:"), std::string::npos) << log;
    // The search is case-sensitive, so the name and the id need a check each: "Secret" finds the
    // name in the payload, and "secretid" finds the id from the payload or the subscription.
    EXPECT_EQ(log.find("Secret"), std::string::npos) << log;
    EXPECT_EQ(log.find("secretid"), std::string::npos) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z INFO stopped)"))) << log;
}
