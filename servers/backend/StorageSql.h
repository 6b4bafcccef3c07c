// The SQL that the SQLite and the PostgreSQL store run word for word, written once with PostgreSQL's
// numbered parameters ($1, $2, ...); sqliteParameters gives SQLite's spelling (?1, ?2, ...).
#pragma once

#include "Storage.h"

#include <cctype>
#include <string>
#include <string_view>

namespace tessarion::backend::sql {

inline constexpr const char* deviceKnown = "SELECT 1 FROM accounts WHERE device = $1 LIMIT 1";
// No row inserted means the name, or its key (NameKey.h), is taken. $6 to $10: the starting stock.
inline constexpr const char* insertAccount =
    "INSERT INTO accounts (name, password, device, created, name_key, coins, bombs, ice, earthquakes, hints) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT DO NOTHING";
inline constexpr const char* findAccount =
    "SELECT password, coins, bombs, ice, earthquakes, hints, level, xp, avatar FROM accounts WHERE name = $1";
inline constexpr const char* accountId = "SELECT id FROM accounts WHERE name = $1";
inline constexpr const char* setPassword = "UPDATE accounts SET password = $2 WHERE name = $1";
inline constexpr const char* setAvatar = "UPDATE accounts SET avatar = $2 WHERE name = $1";
// Level and XP only move upward: a save that would lower them changes nothing.
inline constexpr const char* saveCounters =
    "UPDATE accounts SET coins = $2, bombs = $3, ice = $4, earthquakes = $5, hints = $6, level = $7, xp = $8 "
    "WHERE name = $1 AND (level < $7 OR (level = $7 AND xp <= $8))";

// A score's rows of its four periods go into standings with this column list, and one of the two
// conflict clauses folds each into the row already there: a single-player result replaces the period
// best when its points (then its level) are higher; a match result adds to the sums.
inline constexpr const char* insertStandings =
    "INSERT INTO standings (board, lang, period, start, account, points, second) ";
inline constexpr const char* keepBest =
    "ON CONFLICT (board, lang, period, start, account) DO UPDATE SET points = excluded.points, "
    "second = excluded.second WHERE (excluded.points, excluded.second) > (standings.points, standings.second)";
inline constexpr const char* addToSums =
    "ON CONFLICT (board, lang, period, start, account) DO UPDATE SET points = standings.points + excluded.points, "
    "second = standings.second + excluded.second";

inline constexpr const char* rankRows =
    "SELECT a.name, s.points, s.second, a.avatar FROM standings s JOIN accounts a ON a.id = s.account "
    "WHERE s.board = $1 AND s.lang = $2 AND s.period = $3 AND s.start = $4 "
    "ORDER BY s.points DESC, s.second DESC, s.account LIMIT $5";
inline constexpr const char* rankOwn =
    "SELECT s.points, s.second FROM standings s JOIN accounts a ON a.id = s.account "
    "WHERE s.board = $1 AND s.lang = $2 AND s.period = $3 AND s.start = $4 AND a.name = $5";

inline constexpr const char* areFriends = "SELECT 1 FROM friends WHERE account = $1 AND friend = $2";
inline constexpr const char* requestBetween =
    "SELECT 1 FROM friend_requests WHERE (requester = $1 AND target = $2) OR (requester = $2 AND target = $1)";
inline constexpr const char* insertRequest = "INSERT INTO friend_requests (requester, target, at) VALUES ($1, $2, $3)";
inline constexpr const char* deleteRequest = "DELETE FROM friend_requests WHERE requester = $1 AND target = $2";
inline constexpr const char* deleteRequestsBetween =
    "DELETE FROM friend_requests WHERE (requester = $1 AND target = $2) OR (requester = $2 AND target = $1)";
inline constexpr const char* insertFriend =
    "INSERT INTO friends (account, friend) VALUES ($1, $2), ($2, $1) ON CONFLICT DO NOTHING";
inline constexpr const char* deleteFriendship =
    "DELETE FROM friends WHERE (account = $1 AND friend = $2) OR (account = $2 AND friend = $1)";

// A new session: $1 name, $2 token hash, $3 expiry, $4 now; before it, the name's expired ones go.
inline constexpr const char* insertSession =
    "INSERT INTO sessions (token_hash, name, expires) VALUES ($2, $1, $3)";
inline constexpr const char* dropExpiredSessions = "DELETE FROM sessions WHERE name = $1 AND expires <= $4";
// One use: $1 name, $2 token hash, $3 sequence number, $4 now, $5 renewed expiry; from a later first
// parameter (from), the four after the name are numbered from there on, so the use can follow another
// statement's parameters. Bit i of seen stands for sequence number max_seq - i (bit 0 for max_seq
// itself); 62 bits keep every shift clear of the sign. Shift counts are clamped to 0..62 wherever they
// stand, since neither database promises to skip the branch a CASE or an AND does not need (a far-off
// number must be refused, not an error).
inline std::string useSession(int from = 2)
{
    const auto param = [from](int offset) { return "$" + std::to_string(from + offset); };
    const std::string token = param(0), n = param(1), now = param(2), expiry = param(3);
    const auto shift = [](const std::string& d) {
        return "CAST(CASE WHEN " + d + " < 0 THEN 0 WHEN " + d + " > 62 THEN 62 ELSE " + d + " END AS INTEGER)";
    };
    return "UPDATE sessions SET seen = CASE WHEN " + n + " > max_seq THEN CASE WHEN " + n + " - max_seq >= 62 THEN 1 " +
        "ELSE ((seen << " + shift("(" + n + " - max_seq)") + ") | 1) & 4611686018427387903 END " +
        "ELSE seen | (CAST(1 AS BIGINT) << " + shift("(max_seq - " + n + ")") + ") END, " +
        "max_seq = CASE WHEN " + n + " > max_seq THEN " + n + " ELSE max_seq END, expires = " + expiry + " " +
        "WHERE token_hash = " + token + " AND name = $1 AND expires > " + now + " AND " + n + " >= 1 AND (" + n +
        " > max_seq OR (max_seq - " + n + " < 62 AND (seen & (CAST(1 AS BIGINT) << " +
        shift("(max_seq - " + n + ")") + ")) = 0))";
}
// What a session has seen, for SequenceState: $1 name, $2 token hash, $3 now.
inline constexpr const char* sessionSeen =
    "SELECT max_seq, seen FROM sessions WHERE token_hash = $2 AND name = $1 AND expires > $3";
// The match score of one player: $1 name, $2 the ticket's mac. No row inserted: already kept.
inline constexpr const char* insertMatchScore =
    "INSERT INTO match_scores (ticket, name) VALUES ($2, $1) ON CONFLICT DO NOTHING";
// A cheat report: $1 the reporter, $2 the match's mac, $3 the room, $4 the reported player, $5 the reason,
// $6 the time; kept only when `when` holds, and once per match and reporter.
inline std::string insertCheatReport(std::string_view when = "1 = 1")
{
    return "INSERT INTO cheat_reports (match, reporter, room, reported, reason, at) SELECT CAST($2 AS TEXT), "
           "CAST($1 AS TEXT), CAST($3 AS TEXT), CAST($4 AS TEXT), CAST($5 AS TEXT), CAST($6 AS BIGINT) WHERE " +
        std::string(when) + " ON CONFLICT DO NOTHING";
}
inline constexpr const char* hasLoginMark =
    "SELECT 1 FROM known_logins k JOIN accounts a ON a.id = k.account WHERE a.name = $1 AND k.mark = $2";
// No row inserted means no such account (or the mark was there already).
inline constexpr const char* addLoginMark =
    "INSERT INTO known_logins (account, mark, at) SELECT id, CAST($2 AS TEXT), CAST($3 AS BIGINT) FROM accounts "
    "WHERE name = $1 ON CONFLICT DO NOTHING";

// A word report: $2 language, $3 word, $4 reason, $5 now, $6 the start of the 24 hours counted, $7 the
// reports an account may make in them. `account` is a row source with the account's id; `andWhere`
// a further condition (or nothing). No row inserted: the limit is reached, or the account reported the
// word before.
inline std::string insertReport(std::string_view account, std::string_view andWhere = {})
{
    return "INSERT INTO word_reports (account, lang, word, reason, at) "
           "SELECT a.id, CAST($2 AS TEXT), CAST($3 AS TEXT), CAST($4 AS TEXT), CAST($5 AS BIGINT) FROM " +
        std::string(account) +
        " a WHERE (SELECT count(*) FROM word_reports r WHERE r.account = a.id AND r.at > $6) < $7" +
        std::string(andWhere) + " ON CONFLICT (account, lang, word) DO NOTHING";
}
// Whether the account $1 reported word $3 of language $2 before.
inline constexpr const char* reportedBefore =
    "SELECT 1 FROM word_reports r JOIN accounts a ON a.id = r.account WHERE a.name = $1 AND r.lang = $2 AND r.word = $3";

// The board's letter as stored: "s" single player, "m" matches.
inline const char* boardText(Board board) { return board == Board::Single ? "s" : "m"; }

// sql with SQLite's parameters: every "$" before a digit becomes "?". (None of the texts above holds a
// "$" in a literal.)
inline std::string sqliteParameters(std::string_view sql)
{
    std::string text(sql);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '$' && std::isdigit(static_cast<unsigned char>(text[i + 1]))) text[i] = '?';
    }
    return text;
}

}  // namespace tessarion::backend::sql
