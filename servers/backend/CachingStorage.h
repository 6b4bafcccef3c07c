// A store whose leaderboards are kept in memory between the writes that change them (RankingCache);
// everything else goes straight to the store beneath. When other processes write the store too, their
// changes must be passed on (BoardChanges): until the first change can arrive, and whenever some may
// have been missed, every read goes to the store.
#pragma once

#include "BoardChanges.h"
#include "RankingCache.h"
#include "Storage.h"

#include <atomic>
#include <chrono>

namespace tessarion::backend {

class CachingStorage : public Storage {
public:
    // How long a leaderboard is kept where other processes write the store too.
    static constexpr std::chrono::seconds keptWhereOthersWrite{30};

    // store must outlive this. othersWrite: other processes write the store; nothing is kept before
    // followingChanges(), and what is kept is answered for keptWhereOthersWrite at most.
    explicit CachingStorage(Storage& store, bool othersWrite = false);

    // Where the changes this process writes are told to the others; set before the first write.
    void announceTo(BoardChanges& changes) { announce_ = &changes; }
    // Another process's write changed a leaderboard.
    void changedElsewhere(const BoardChanges::Change& change);
    // Changes of other processes may go unseen from now on / arrive again from now on.
    void missedChanges();
    void followingChanges();

    std::optional<Ranking> ranking(Board board, std::string_view language, Period period, std::int64_t periodStart,
        std::string_view ownName) override;
    std::optional<Ranking> rankingAtHand(Board board, std::string_view language, Period period,
        std::int64_t periodStart, std::string_view ownName) override;
    Change addScore(const SessionUse& use, Board board, std::string_view language, std::int64_t points,
        std::int64_t second, std::int64_t unixSeconds, std::string_view matchTicket = {}) override;
    Change setAvatar(const SessionUse& use, std::int64_t avatar) override;

    Lookup deviceHasAccount(std::string_view device) override { return store_.deviceHasAccount(device); }
    Creation createAccount(std::string_view name, std::string_view passwordHash, std::string_view device,
        std::int64_t unixSeconds, const Counters& start) override
    {
        return store_.createAccount(name, passwordHash, device, unixSeconds, start);
    }
    AccountLookup findAccount(std::string_view name) override { return store_.findAccount(name); }
    Change setPasswordHash(std::string_view name, std::string_view passwordHash) override
    {
        return store_.setPasswordHash(name, passwordHash);
    }
    Change saveCounters(const SessionUse& use, const Counters& counters) override
    {
        return store_.saveCounters(use, counters);
    }
    FriendRequest requestFriendship(const SessionUse& from, std::string_view to, std::int64_t unixSeconds) override
    {
        return store_.requestFriendship(from, to, unixSeconds);
    }
    std::optional<std::vector<Peer>> pendingRequests(std::string_view name) override
    {
        return store_.pendingRequests(name);
    }
    std::optional<std::vector<Peer>> friends(std::string_view name) override { return store_.friends(name); }
    Change acceptRequest(const SessionUse& use, std::string_view requester) override
    {
        return store_.acceptRequest(use, requester);
    }
    Change declineRequest(const SessionUse& use, std::string_view requester) override
    {
        return store_.declineRequest(use, requester);
    }
    Change reportWord(const SessionUse& use, std::string_view language, std::string_view word, std::string_view reason,
        std::int64_t unixSeconds, std::int64_t dayLimit) override
    {
        return store_.reportWord(use, language, word, reason, unixSeconds, dayLimit);
    }
    Change removeFriend(const SessionUse& use, std::string_view other) override
    {
        return store_.removeFriend(use, other);
    }
    Change createSession(std::string_view name, std::string_view tokenHash, std::int64_t expiry,
        std::int64_t now) override
    {
        return store_.createSession(name, tokenHash, expiry, now);
    }
    Change useSession(const SessionUse& use) override { return store_.useSession(use); }
    Change reportCheat(const SessionUse& use, const CheatReport& report) override
    {
        return store_.reportCheat(use, report);
    }
    SequenceState sequenceState(const SessionUse& use) override { return store_.sequenceState(use); }
    Lookup hasLoginMark(std::string_view name, std::string_view mark) override
    {
        return store_.hasLoginMark(name, mark);
    }
    Change addLoginMark(std::string_view name, std::string_view mark, std::int64_t unixSeconds) override
    {
        return store_.addLoginMark(name, mark, unixSeconds);
    }
    LimitStore* sharedLimits() override { return store_.sharedLimits(); }
    bool reachable() override { return store_.reachable(); }

private:
    Storage& store_;
    RankingCache cache_;
    std::atomic<bool> trusted_;
    BoardChanges* announce_ = nullptr;
};

}  // namespace tessarion::backend
