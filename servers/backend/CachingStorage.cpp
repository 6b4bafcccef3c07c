// A store whose leaderboards are kept in memory between the writes that change them.
#include "CachingStorage.h"

namespace tessarion::backend {

CachingStorage::CachingStorage(Storage& store, bool othersWrite)
    : store_(store),
      cache_(200'000, othersWrite ? RankingCache::Clock::duration(keptWhereOthersWrite) : RankingCache::Clock::duration::zero()),
      trusted_(!othersWrite)
{
}

std::optional<Ranking> CachingStorage::ranking(Board board, std::string_view language, Period period,
    std::int64_t periodStart, std::string_view ownName)
{
    if (!trusted_) return store_.ranking(board, language, period, periodStart, ownName);
    if (auto kept = cache_.find(board, language, period, periodStart, ownName)) return kept;
    const RankingCache::Token token = cache_.token(board, language);
    auto read = store_.ranking(board, language, period, periodStart, ownName);
    if (read) cache_.keep(board, language, period, periodStart, ownName, *read, token);
    return read;
}

std::optional<Ranking> CachingStorage::rankingAtHand(Board board, std::string_view language, Period period,
    std::int64_t periodStart, std::string_view ownName)
{
    if (!trusted_) return std::nullopt;
    return cache_.find(board, language, period, periodStart, ownName);
}

Change CachingStorage::addScore(const SessionUse& use, Board board, std::string_view language, std::int64_t points,
    std::int64_t second, std::int64_t unixSeconds, std::string_view matchTicket)
{
    const Change outcome = store_.addScore(use, board, language, points, second, unixSeconds, matchTicket);
    // Told even of a failed write: whether it reached the store is not certain.
    cache_.scoreAdded(use.name, board, language, points);
    if (announce_) announce_->announce(BoardChanges::Change{BoardChanges::Change::Kind::Score, std::string(use.name), board, std::string(language), points});
    return outcome;
}

Change CachingStorage::setAvatar(const SessionUse& use, std::int64_t avatar)
{
    const Change outcome = store_.setAvatar(use, avatar);
    cache_.avatarChanged(use.name);
    if (announce_) announce_->announce(BoardChanges::Change{BoardChanges::Change::Kind::Avatar, std::string(use.name), {}, {}, 0});
    return outcome;
}

void CachingStorage::changedElsewhere(const BoardChanges::Change& change)
{
    if (change.kind == BoardChanges::Change::Kind::Avatar) {
        cache_.avatarChanged(change.name);
    } else {
        cache_.scoreAdded(change.name, change.board, change.language, change.points);
    }
}

void CachingStorage::missedChanges()
{
    trusted_ = false;
    cache_.dropAll();
}

void CachingStorage::followingChanges()
{
    cache_.dropAll();
    trusted_ = true;
}

}  // namespace tessarion::backend
