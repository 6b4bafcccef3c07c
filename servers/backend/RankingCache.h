// Leaderboards kept in memory between the writes that change them, so that most leaderboard reads need
// neither the database nor a worker thread. It knows only the writes it is told of: those of this
// process, and in a cluster those that the other nodes announce (BoardChanges).
#pragma once

#include "Storage.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarion::backend {

class RankingCache {
public:
    // Taken before a ranking is read from the store: what was read is kept only when no write to the
    // same board and language was told of in between.
    struct Token {
        std::uint64_t epoch = 0;
        std::uint64_t generation = 0;
        bool operator==(const Token&) const = default;
    };

    using Clock = std::chrono::steady_clock;

    // At most this many players' own results are kept (all boards together); past it they are dropped
    // and gathered again, so ids made up by a client cannot grow the memory without end. With a maxAge,
    // nothing older is answered: where other processes write, it bounds how long a write whose news
    // never came (its node died between its commit and its announcement) can go unseen.
    explicit RankingCache(std::size_t ownResultsKept = 200'000, Clock::duration maxAge = Clock::duration::zero(),
        std::function<Clock::time_point()> now = &Clock::now);

    // The ranking as the store would give it, or nothing when it is not at hand. Never blocks on
    // anything but the other callers of this cache.
    std::optional<Ranking> find(Board board, std::string_view language, Period period, std::int64_t periodStart,
        std::string_view ownName) const;
    Token token(Board board, std::string_view language) const;
    void keep(Board board, std::string_view language, Period period, std::int64_t periodStart,
        std::string_view ownName, const Ranking& ranking, Token token);

    // After name's result (points) on board and language was stored.
    void scoreAdded(std::string_view name, Board board, std::string_view language, std::int64_t points);
    // After name's avatar changed: the rows show it.
    void avatarChanged(std::string_view name);
    // Drops everything kept, and what is being read now is not kept: writes may have gone unseen.
    void dropAll();

private:
    // One period of one board and language.
    struct Own {
        std::optional<OwnResult> result;  // nothing: no result in the period
        Clock::time_point kept;
    };
    struct View {
        std::int64_t start = 0;
        std::optional<std::vector<BoardRow>> rows;
        Clock::time_point rowsKept;
        std::unordered_map<std::string, Own> own;
    };
    // One board and language.
    struct Group {
        std::uint64_t generation = 0;
        std::array<View, allPeriods.size()> views;
    };

    static std::string groupKey(Board board, std::string_view language);
    void dropOwn(View& view, std::string_view name);

    bool fresh(Clock::time_point kept) const;

    const std::size_t ownResultsKept_;
    const Clock::duration maxAge_;
    const std::function<Clock::time_point()> now_;
    mutable std::shared_mutex mutex_;
    std::uint64_t epoch_ = 0;  // counts dropAll; a token of an earlier epoch keeps nothing
    std::unordered_map<std::string, Group> groups_;
    std::size_t ownResults_ = 0;
};

}  // namespace tessarion::backend
