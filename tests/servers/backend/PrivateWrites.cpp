// What every store must do with the session use a private write carries.
#include "PrivateWrites.h"

#include "StoreSessions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tessarion::backend::test {

namespace {

// What the two accounts hold, as one comparable text.
std::string stateOf(Storage& store, std::int64_t now)
{
    std::string state;
    for (const char* name : {"Slon", "Sova"}) {
        const AccountLookup found = store.findAccount(name);
        const Counters& c = found.account.counters;
        state += std::string(name) + " avatar " + std::to_string(found.account.avatar) + " level " +
            std::to_string(c.level) + " coins " + std::to_string(c.coins) + ";";
        const auto ranking = store.ranking(Board::Single, "en", Period::AllTime, periodStart(Period::AllTime, now), name);
        state += ranking && ranking->own ? " points " + std::to_string(ranking->own->points) : " no points";
        for (const auto& [label, peers] : {std::pair{" requests", store.pendingRequests(name)},
                 std::pair{" friends", store.friends(name)}}) {
            state += label;
            for (const Peer& peer : peers.value_or(std::vector<Peer>{})) state += " " + peer.name;
        }
        state += "\n";
    }
    return state;
}

}  // namespace

void checkPrivateWritesInSession(Storage& store, std::int64_t now)
{
    ASSERT_EQ(store.createAccount("Slon", "hash", "device-s", now, {}), Creation::Created);
    ASSERT_EQ(store.createAccount("Sova", "hash", "device-o", now, {}), Creation::Created);
    StoreSessions sessions(store, now);
    // Slon has a friend request from Sova waiting, so that the friend writes have something to undo.
    ASSERT_EQ(store.requestFriendship(sessions.use("Sova"), "Slon", now), FriendRequest::Stored);

    const SessionUse spent = sessions.use("Slon");
    ASSERT_EQ(store.useSession(spent), Change::Done);
    const SessionUse sovas = sessions.use("Sova");
    const SessionUse othersToken{sovas.tokenHash, "Slon", sovas.sequence, now, now + 86400};
    SessionUse expired = sessions.use("Slon");
    expired.now = now + 365 * 86400;
    const std::vector<std::pair<const char*, SessionUse>> refusedUses{
        {"a replayed number", spent}, {"another account's token", othersToken}, {"an expired session", expired}};

    const std::vector<std::pair<const char*, std::function<bool(const SessionUse&)>>> writes{
        {"setAvatar", [&](const SessionUse& use) { return store.setAvatar(use, 7) == Change::SessionRefused; }},
        {"saveCounters",
            [&](const SessionUse& use) {
                return store.saveCounters(use, Counters{50, 1, 1, 1, 1, 9, 10}) == Change::SessionRefused;
            }},
        {"addScore",
            [&](const SessionUse& use) {
                return store.addScore(use, Board::Single, "en", 300, 5, now) == Change::SessionRefused;
            }},
        {"requestFriendship",
            [&](const SessionUse& use) {
                return store.requestFriendship(use, "Sova", now) == FriendRequest::SessionRefused;
            }},
        {"acceptRequest", [&](const SessionUse& use) { return store.acceptRequest(use, "Sova") == Change::SessionRefused; }},
        {"declineRequest",
            [&](const SessionUse& use) { return store.declineRequest(use, "Sova") == Change::SessionRefused; }},
        {"removeFriend", [&](const SessionUse& use) { return store.removeFriend(use, "Sova") == Change::SessionRefused; }},
        {"reportWord",
            [&](const SessionUse& use) {
                return store.reportWord(use, "en", "HOUSE", "uvredljiva", now, 5) == Change::SessionRefused;
            }},
        {"reportCheat",
            [&](const SessionUse& use) {
                return store.reportCheat(use, CheatReport{"mac", "soba", "Sova", "poeni", now}) == Change::SessionRefused;
            }},
    };

    const auto checkRefusals = [&](const char* stage) {
        const std::string before = stateOf(store, now);
        for (const auto& [why, use] : refusedUses) {
            for (const auto& [name, write] : writes) {
                EXPECT_TRUE(write(use)) << name << " with " << why << " (" << stage << ")";
                EXPECT_EQ(stateOf(store, now), before) << name << " with " << why << " (" << stage << ")";
            }
        }
    };
    checkRefusals("a request waiting");
    ASSERT_EQ(store.acceptRequest(sessions.use("Slon"), "Sova"), Change::Done);
    checkRefusals("friends");

    // Refused for reasons of their own, the writes still spend their numbers.
    const SessionUse lowering = sessions.use("Slon");
    ASSERT_EQ(store.saveCounters(sessions.use("Slon"), Counters{0, 0, 0, 0, 0, 5, 0}), Change::Done);
    EXPECT_EQ(store.saveCounters(lowering, Counters{0, 0, 0, 0, 0, 4, 0}), Change::NotFound);
    EXPECT_EQ(store.saveCounters(lowering, Counters{0, 0, 0, 0, 0, 6, 0}), Change::SessionRefused);
    const SessionUse noRequest = sessions.use("Slon");
    EXPECT_EQ(store.declineRequest(noRequest, "Sova"), Change::NotFound);
    EXPECT_EQ(store.removeFriend(noRequest, "Sova"), Change::SessionRefused);
    const SessionUse alreadyFriends = sessions.use("Slon");
    EXPECT_EQ(store.requestFriendship(alreadyFriends, "Sova", now), FriendRequest::AlreadyFriends);
    EXPECT_EQ(store.removeFriend(alreadyFriends, "Sova"), Change::SessionRefused);
    EXPECT_EQ(store.friends("Slon").value_or(std::vector<Peer>{}).size(), 1u);
    // A report kept before answers Done again and spends its number too.
    const SessionUse reported = sessions.use("Slon");
    ASSERT_EQ(store.reportCheat(sessions.use("Slon"), CheatReport{"mac", "soba", "Sova", "poeni", now}), Change::Done);
    EXPECT_EQ(store.reportCheat(reported, CheatReport{"mac", "soba", "Sova", "bonus", now}), Change::Done);
    EXPECT_EQ(store.reportCheat(reported, CheatReport{"mac2", "soba", "Sova", "bonus", now}), Change::SessionRefused);

    // Why a use was refused, so that a resent write can be told applied from never counted.
    EXPECT_EQ(store.sequenceState(spent), SequenceState::Taken);
    EXPECT_EQ(store.sequenceState(lowering), SequenceState::Taken) << "spent by a write refused for its own reasons";
    EXPECT_EQ(store.sequenceState(othersToken), SequenceState::NoSession);
    EXPECT_EQ(store.sequenceState(expired), SequenceState::NoSession);
    // At the window's lower edge: of a run of uses past it, the oldest is no longer known, the next still is;
    // a number skipped and left behind is too old as well, and a write carrying it stays undone.
    const SessionUse skipped = sessions.use("Slon");
    std::vector<SessionUse> run;
    for (std::int64_t i = 0; i <= sequenceWindow; ++i) {
        run.push_back(sessions.use("Slon"));
        ASSERT_EQ(store.useSession(run.back()), Change::Done);
    }
    EXPECT_EQ(store.sequenceState(run[0]), SequenceState::TooOld);
    EXPECT_EQ(store.sequenceState(run[1]), SequenceState::Taken);
    EXPECT_EQ(store.sequenceState(skipped), SequenceState::TooOld);
    EXPECT_EQ(store.setAvatar(skipped, 3), Change::SessionRefused);
    const SessionUse ahead{run.back().tokenHash, "Slon", run.back().sequence + 1, now, now + 86400};
    EXPECT_EQ(store.sequenceState(ahead), SequenceState::NoSession) << "a number not refused at all";
}

}  // namespace tessarion::backend::test
