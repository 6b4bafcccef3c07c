// Leaderboards kept in memory between the writes that change them.
#include "RankingCache.h"

#include <algorithm>
#include <mutex>

namespace tessarion::backend {

namespace {

bool holds(const std::vector<BoardRow>& rows, std::string_view name)
{
    return std::any_of(rows.begin(), rows.end(), [&](const BoardRow& row) { return row.name == name; });
}

}  // namespace

RankingCache::RankingCache(std::size_t ownResultsKept, Clock::duration maxAge, std::function<Clock::time_point()> now)
    : ownResultsKept_(ownResultsKept),
      maxAge_(maxAge),
      now_(std::move(now))
{
}

bool RankingCache::fresh(Clock::time_point kept) const
{
    return maxAge_ == Clock::duration::zero() || now_() - kept <= maxAge_;
}

std::string RankingCache::groupKey(Board board, std::string_view language)
{
    // The prefix keeps the two boards of one language in separate groups.
    return (board == Board::Single ? "s" : "m") + std::string(language);
}

std::optional<Ranking> RankingCache::find(Board board, std::string_view language, Period period,
    std::int64_t periodStart, std::string_view ownName) const
{
    const std::shared_lock lock(mutex_);
    const auto group = groups_.find(groupKey(board, language));
    if (group == groups_.end()) return std::nullopt;
    const View& view = group->second.views[static_cast<std::size_t>(period)];
    if (view.start != periodStart || !view.rows) return std::nullopt;
    const auto own = view.own.find(std::string(ownName));
    if (own == view.own.end() || !fresh(view.rowsKept) || !fresh(own->second.kept)) return std::nullopt;
    return Ranking{own->second.result, *view.rows};
}

RankingCache::Token RankingCache::token(Board board, std::string_view language) const
{
    const std::shared_lock lock(mutex_);
    const auto group = groups_.find(groupKey(board, language));
    return Token{epoch_, group == groups_.end() ? 0 : group->second.generation};
}

void RankingCache::keep(Board board, std::string_view language, Period period, std::int64_t periodStart,
    std::string_view ownName, const Ranking& ranking, Token token)
{
    const std::unique_lock lock(mutex_);
    if (token.epoch != epoch_) return;
    Group& group = groups_[groupKey(board, language)];
    if (group.generation != token.generation) return;
    View& view = group.views[static_cast<std::size_t>(period)];
    if (periodStart < view.start) return;
    if (periodStart > view.start) {
        // A new period: what was kept belongs to the one before.
        ownResults_ -= view.own.size();
        view.own.clear();
        view.start = periodStart;
    }
    const Clock::time_point now = now_();
    view.rows = ranking.rows;
    view.rowsKept = now;
    if (ownResults_ >= ownResultsKept_) {
        for (auto& [key, each] : groups_) {
            for (View& other : each.views) other.own.clear();
        }
        ownResults_ = 0;
    }
    if (view.own.insert_or_assign(std::string(ownName), Own{ranking.own, now}).second) ++ownResults_;
}

void RankingCache::dropOwn(View& view, std::string_view name)
{
    // erase returns 0 or 1, so an unknown name leaves the count right. The caller holds the
    // exclusive lock.
    ownResults_ -= view.own.erase(std::string(name));
}

void RankingCache::scoreAdded(std::string_view name, Board board, std::string_view language, std::int64_t points)
{
    const std::unique_lock lock(mutex_);
    Group& group = groups_[groupKey(board, language)];
    ++group.generation;
    for (View& view : group.views) {
        const auto own = view.own.find(std::string(name));
        const std::optional<OwnResult> before = own == view.own.end() ? std::nullopt : own->second.result;
        const bool ownKnown = own != view.own.end();
        dropOwn(view, name);
        if (!view.rows) continue;
        const std::vector<BoardRow>& rows = *view.rows;
        // The rows stay as they are only when the player stays below a full board: a single-player
        // result counts only when it beats the player's best, a match result adds to the player's sums.
        bool staysBelow = rows.size() == rankingRows && !holds(rows, name);
        if (staysBelow && board == Board::Single) staysBelow = points < rows.back().points;
        if (staysBelow && board == Board::Match) {
            staysBelow = ownKnown && (before ? before->points : 0) + points < rows.back().points;
        }
        if (!staysBelow) view.rows.reset();
    }
}

void RankingCache::avatarChanged(std::string_view name)
{
    const std::unique_lock lock(mutex_);
    for (auto& [key, group] : groups_) {
        // A ranking read before the change may carry the old avatar, so outstanding tokens go
        // stale even where the kept rows lack the name.
        ++group.generation;
        for (View& view : group.views) {
            if (view.rows && holds(*view.rows, name)) view.rows.reset();
        }
    }
}

void RankingCache::dropAll()
{
    const std::unique_lock lock(mutex_);
    ++epoch_;
    groups_.clear();
    ownResults_ = 0;
}

}  // namespace tessarion::backend
