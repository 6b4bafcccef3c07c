// What the backend keeps (accounts, counters, scores, friends, friend requests), behind one interface
// so that another database can replace SQLite without touching the request handling.
#pragma once

#include "LimitStore.h"
#include "Period.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarion::backend {

// The two leaderboards: single-player results ("s") and online matches ("m").
enum class Board { Single,
    Match };

// The player's counters as the client sends them.
struct Counters {
    std::int64_t coins = 0;
    std::int64_t bombs = 0;
    std::int64_t ice = 0;
    std::int64_t earthquakes = 0;
    std::int64_t hints = 0;
    std::int64_t level = 1;
    std::int64_t xp = 0;
};

// The power-up stocks among the counters, one row each in the game's order (the order of the login answer
// and of a counter save): the field, the column that stores it (also the name of its start flag,
// --start-<column>) and the query parameter of a counter save. Code that handles every stock iterates over
// this list.
struct StockColumn {
    std::int64_t Counters::*field;
    const char* column;
    const char* parameter;
};
inline constexpr std::array<StockColumn, 4> stockColumns{{
    {&Counters::bombs, "bombs", "b"},
    {&Counters::ice, "ice", "l"},
    {&Counters::earthquakes, "earthquakes", "z"},
    {&Counters::hints, "hints", "p"},
}};

// The counters from values stored in this order: coins, the stocks of stockColumns, level, xp; value(i)
// reads the i-th.
template <class Value>
Counters countersInStoredOrder(Value value)
{
    Counters c;
    int i = 0;
    c.coins = value(i++);
    for (const StockColumn& stock : stockColumns) c.*stock.field = value(i++);
    c.level = value(i++);
    c.xp = value(i++);
    return c;
}

// What a new account starts with unless the operator says otherwise (tessarion-backend --start-coins and
// the like): the guests' stock of the game's build configuration (assets/config/README.md), so that a
// player who signs up has what a guest has.
inline constexpr Counters defaultStartingStock{.coins = 100, .bombs = 2, .ice = 2, .earthquakes = 2, .hints = 3};

struct Account {
    std::string passwordHash;  // argon2id string, never the client's digest itself
    Counters counters;
    std::int64_t avatar = 0;
};

// A friend or a requester: the account name and its avatar number.
struct Peer {
    std::string name;
    std::int64_t avatar = 0;
};

struct BoardRow {
    std::string name;
    std::int64_t points = 0;
    std::int64_t second = 0;  // level of the game (single) or matches won (match)
    std::int64_t avatar = 0;
};

struct OwnResult {
    std::int64_t points = 0;
    std::int64_t second = 0;
};

struct Ranking {
    std::optional<OwnResult> own;  // empty when the player has no result in the period
    std::vector<BoardRow> rows;    // best first, at most rankingRows
};

inline constexpr std::size_t rankingRows = 100;

// The span within which an account's word reports are counted against its limit.
inline constexpr std::int64_t reportDaySeconds = 86400;

// One use of a session by a request: the hash of the token it carried, the account it names, its
// sequence number, the time, and the expiry the session gets when the use is accepted.
struct SessionUse {
    std::string_view tokenHash;
    std::string_view name;
    std::int64_t sequence = 0;
    std::int64_t now = 0;
    std::int64_t renewedExpiry = 0;
};

// A player's report that the opponent of a match made claims the board did not allow.
struct CheatReport {
    std::string_view match;     // the mac of the match's ticket, which names one match
    std::string_view room;      // the match's room
    std::string_view reported;  // the ticket's other player
    std::string_view reason;
    std::int64_t at = 0;
};

// How many sequence numbers below the highest one seen a session still accepts once each, so that
// requests that overtake each other on the way all count.
inline constexpr std::int64_t sequenceWindow = 62;

// Why a session did not take a use, so that a client resending a write can tell an applied one from one
// that never counted: Taken, the session has recorded this number (a private write that carried it was
// applied, since a write and its use are one transaction); TooOld, the number lies below the window and
// the session no longer knows whether it was seen; NoSession, the token is unknown, expired or not the
// account's.
enum class SequenceState { Taken,
    TooOld,
    NoSession };

// The state of number n in a live session whose highest number seen is maxSeq and whose bit i of seen
// stands for maxSeq - i (the stores' layout, see StorageSql.h). A number above maxSeq, or one in the window
// not seen yet, would have been taken: the session was the reason then (it expired or was replaced meanwhile).
inline SequenceState sequenceStateOf(std::int64_t maxSeq, std::int64_t seen, std::int64_t n)
{
    if (n > maxSeq) return SequenceState::NoSession;
    if (maxSeq - n >= sequenceWindow) return SequenceState::TooOld;
    return (seen >> (maxSeq - n)) & 1 ? SequenceState::Taken : SequenceState::NoSession;
}

// Outcomes. Failed always means the store itself failed (and logged why); nothing was changed.
enum class Lookup { Found,
    Missing,
    Failed };
enum class Creation { Created,
    NameTaken,
    Failed };
// SessionRefused: the private write's session did not take its use (see useSession), so nothing was
// changed.
enum class Change { Done,
    NotFound,
    SessionRefused,
    Failed };
enum class FriendRequest { Stored,
    NoSuchRequester,
    NoSuchTarget,
    AlreadyFriends,
    AlreadyRequested,
    SessionRefused,
    Failed };

struct AccountLookup {
    Lookup status = Lookup::Failed;
    Account account;
};

// Every operation is safe to call from several threads at once. Operations that change data either
// change all of it or nothing. A private write (one that takes a SessionUse, for the account use.name)
// records the use and makes its change in one transaction: SessionRefused, with nothing changed, when
// the session does not take the use (see useSession); otherwise the use is kept whatever the write
// answers short of Failed, so that a request cannot be replayed once its write was refused.
class Storage {
public:
    virtual ~Storage() = default;

    virtual Lookup deviceHasAccount(std::string_view device) = 0;
    // A new account starts with the coins and power-ups of start, at level 1 with 0 XP and avatar 0.
    // NameTaken when name, or another name with the same key (NameKey.h), has an account.
    virtual Creation createAccount(std::string_view name, std::string_view passwordHash, std::string_view device,
        std::int64_t unixSeconds, const Counters& start) = 0;
    virtual AccountLookup findAccount(std::string_view name) = 0;
    virtual Change setPasswordHash(std::string_view name, std::string_view passwordHash) = 0;
    virtual Change setAvatar(const SessionUse& use, std::int64_t avatar) = 0;
    virtual Change saveCounters(const SessionUse& use, const Counters& counters) = 0;

    // Records one result at the given time and updates the four periods that hold it: a single-player
    // result replaces the player's period best when its points (then its level) are higher; a match
    // result is added to the player's period sums (points, and second = 1 for a won match). A non-empty
    // matchTicket (the mac of the match's ticket) is taken once per player: NotFound when this player's
    // score of that match is already kept, or when there is no such account.
    virtual Change addScore(const SessionUse& use, Board board, std::string_view language, std::int64_t points,
        std::int64_t second, std::int64_t unixSeconds, std::string_view matchTicket = {}) = 0;

    // Keeps use.name's report of one match (its reporter and match taken once): Done when it is kept, now
    // or by an earlier request, so that a report sent again counts once.
    virtual Change reportCheat(const SessionUse& use, const CheatReport& report) = 0;

    // A new session of name, kept as the hash of its token; the account's sessions that have expired
    // by now are dropped.
    virtual Change createSession(std::string_view name, std::string_view tokenHash, std::int64_t expiry,
        std::int64_t now) = 0;
    // Done, with the sequence number recorded and the expiry renewed, when the session exists, belongs
    // to use.name, has not expired and has not seen use.sequence (above the highest seen, or one of the
    // sequenceWindow below it not yet seen); NotFound (nothing changed) otherwise.
    virtual Change useSession(const SessionUse& use) = 0;
    // Why the session did not take use (a read after the refusal; see SequenceState). NoSession also
    // when the store failed.
    virtual SequenceState sequenceState(const SessionUse& use) = 0;
    // The period (given by its start) of one board and language, ranked by points, then the second
    // figure, then the earlier account; plus ownName's result in it. Nothing when the store failed.
    virtual std::optional<Ranking> ranking(Board board, std::string_view language, Period period,
        std::int64_t periodStart, std::string_view ownName) = 0;
    // The same ranking when it is at hand without waiting for anything (kept in memory), else nothing.
    // Cheap enough for an event loop.
    virtual std::optional<Ranking> rankingAtHand(Board, std::string_view, Period, std::int64_t, std::string_view)
    {
        return std::nullopt;
    }

    virtual FriendRequest requestFriendship(const SessionUse& from, std::string_view to,
        std::int64_t unixSeconds) = 0;
    // Pending requests to name, oldest first; empty for an unknown name. Nothing when the store failed.
    virtual std::optional<std::vector<Peer>> pendingRequests(std::string_view name) = 0;
    // Friends of name by name; empty for an unknown name. Nothing when the store failed.
    virtual std::optional<std::vector<Peer>> friends(std::string_view name) = 0;
    // Turns requester's pending request to use.name into a friendship (NotFound when there is none).
    virtual Change acceptRequest(const SessionUse& use, std::string_view requester) = 0;
    // Drops requester's pending request to use.name (NotFound when there is none).
    virtual Change declineRequest(const SessionUse& use, std::string_view requester) = 0;
    // Ends the friendship of use.name and other, both ways (NotFound when they were not friends).
    virtual Change removeFriend(const SessionUse& use, std::string_view other) = 0;

    // Records use.name's report of a hidden word of language (reason as the request gave it) at
    // unixSeconds: Done when it is kept, or was kept before (a word counts once per account, whatever
    // the reason); NotFound, with nothing kept, when the account has made dayLimit reports in the
    // 24 hours before, or there is no such account.
    virtual Change reportWord(const SessionUse& use, std::string_view language, std::string_view word,
        std::string_view reason, std::int64_t unixSeconds, std::int64_t dayLimit) = 0;

    // Whether mark (KnownLogins) was recorded for the account name.
    virtual Lookup hasLoginMark(std::string_view name, std::string_view mark) = 0;
    // Records mark for the account name (NotFound when there is no such account or it was there).
    virtual Change addLoginMark(std::string_view name, std::string_view mark, std::int64_t unixSeconds) = 0;
    // True when the database answers a trivial query now (for the readiness answer); may wait for it.
    virtual bool reachable() = 0;

    // Login and sign-up counts that every server on this store shares, or nothing when the store
    // serves one process (the counts then stay in that process's memory).
    virtual LimitStore* sharedLimits() { return nullptr; }
};

}  // namespace tessarion::backend
