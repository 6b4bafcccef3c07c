// The schema migrations of both stores from one text. Words in braces are spelled per database:
// {ID} the row id column, {INT} a 64-bit integer, {TABLE_END} what follows a keyed table's columns,
// {REQUEST_SEQ} and {REQUEST_ORDER} the insertion order of friend requests (SQLite's rowid serves),
// {LIMITS} the PostgreSQL store's shared limit counts, {NAME_KEYS} the name keys of migration 3.
#include "Schema.h"

#include "base/Verify.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace tessarion::backend::schema {
namespace {

constexpr std::array<std::string_view, version> kMigrations{
    R"sql(
    CREATE TABLE accounts (
        id          {ID},
        name        TEXT NOT NULL UNIQUE,
        password    TEXT NOT NULL,
        device      TEXT NOT NULL,
        avatar      {INT} NOT NULL DEFAULT 0,
        coins       {INT} NOT NULL DEFAULT 0,
        bombs       {INT} NOT NULL DEFAULT 0,
        ice         {INT} NOT NULL DEFAULT 0,
        earthquakes {INT} NOT NULL DEFAULT 0,
        hints       {INT} NOT NULL DEFAULT 0,
        level       {INT} NOT NULL DEFAULT 1,
        xp          {INT} NOT NULL DEFAULT 0,
        created     {INT} NOT NULL
    );
    CREATE INDEX accounts_device ON accounts(device);

    -- Every result as it came; standings below are derived from it.
    CREATE TABLE scores (
        id      {ID},
        account {INT} NOT NULL REFERENCES accounts(id),
        board   TEXT NOT NULL,
        lang    TEXT NOT NULL,
        points  {INT} NOT NULL,
        second  {INT} NOT NULL,
        at      {INT} NOT NULL
    );
    CREATE INDEX scores_account ON scores(account, at);

    -- One row per board, language, period (0 day, 1 week, 2 month, 3 all time), period start and
    -- player: the best single-player game or the sums of match results in that period.
    CREATE TABLE standings (
        board   TEXT NOT NULL,
        lang    TEXT NOT NULL,
        period  INTEGER NOT NULL,
        start   {INT} NOT NULL,
        account {INT} NOT NULL REFERENCES accounts(id),
        points  {INT} NOT NULL,
        second  {INT} NOT NULL,
        PRIMARY KEY (board, lang, period, start, account)
    ){TABLE_END};
    CREATE INDEX standings_rank ON standings(board, lang, period, start, points DESC, second DESC, account);

    -- A friendship is stored in both directions.
    CREATE TABLE friends (
        account {INT} NOT NULL REFERENCES accounts(id),
        friend  {INT} NOT NULL REFERENCES accounts(id),
        PRIMARY KEY (account, friend)
    ){TABLE_END};

    CREATE TABLE friend_requests (
{REQUEST_SEQ}        requester {INT} NOT NULL REFERENCES accounts(id),
        target    {INT} NOT NULL REFERENCES accounts(id),
        at        {INT} NOT NULL,
        PRIMARY KEY (requester, target)
    );
    CREATE INDEX friend_requests_target ON friend_requests(target, at{REQUEST_ORDER});
{LIMITS}    )sql",
    R"sql(
    -- Sessions of logged-in players: only the hash of each token is kept. max_seq and seen record the
    -- sequence numbers already used (seen bit i: max_seq - i).
    CREATE TABLE sessions (
        token_hash TEXT PRIMARY KEY,
        name       TEXT NOT NULL,
        expires    {INT} NOT NULL,
        max_seq    {INT} NOT NULL DEFAULT 0,
        seen       {INT} NOT NULL DEFAULT 0
    ){TABLE_END};
    CREATE INDEX sessions_name ON sessions(name, expires);

    -- One match score per match ticket (its mac) and player.
    CREATE TABLE match_scores (
        ticket TEXT NOT NULL,
        name   TEXT NOT NULL,
        PRIMARY KEY (ticket, name)
    ){TABLE_END};
    )sql",
    // Names are compared by their key (NameKey.h). Where existing accounts share one, the older keeps
    // it and the later gets "|" and its id appended, which no name's key can hold, so the unique
    // index is made whatever the accounts were. Then the addresses and devices accounts logged in from.
    R"sql(
    ALTER TABLE accounts ADD COLUMN name_key TEXT;
{NAME_KEYS}    CREATE TABLE known_logins (
        account {INT} NOT NULL REFERENCES accounts(id),
        mark    TEXT NOT NULL,
        at      {INT} NOT NULL,
        PRIMARY KEY (account, mark)
    ){TABLE_END};
    )sql",
    // Players' reports of an opponent's impossible claims: one per match (its ticket's mac) and reporter.
    R"sql(
    CREATE TABLE cheat_reports (
        match    TEXT NOT NULL,
        reporter TEXT NOT NULL,
        room     TEXT NOT NULL,
        reported TEXT NOT NULL,
        reason   TEXT NOT NULL,
        at       {INT} NOT NULL,
        PRIMARY KEY (match, reporter)
    ){TABLE_END};
    CREATE INDEX cheat_reports_reported ON cheat_reports(reported, at);
    )sql",
    // Hidden words players reported (offensive, or not a word): one row per account and word, read by
    // tools/wordlists into the blocklists.
    R"sql(
    CREATE TABLE word_reports (
        account {INT} NOT NULL REFERENCES accounts(id),
        lang    TEXT NOT NULL,
        word    TEXT NOT NULL,
        reason  TEXT NOT NULL,
        at      {INT} NOT NULL,
        PRIMARY KEY (account, lang, word)
    ){TABLE_END};
    CREATE INDEX word_reports_account ON word_reports(account, at);
    CREATE INDEX word_reports_word ON word_reports(lang, word);
    )sql",
};

using Words = std::array<std::pair<std::string_view, std::string_view>, 7>;

constexpr Words kSqlite{{
    {"{ID}", "INTEGER PRIMARY KEY"},
    {"{INT}", "INTEGER"},
    {"{TABLE_END}", " WITHOUT ROWID"},
    {"{REQUEST_SEQ}", ""},
    {"{REQUEST_ORDER}", ""},
    {"{LIMITS}", ""},
    {"{NAME_KEYS}", R"sql(    UPDATE accounts SET name_key = coalesce(tessarion_name_key(name), name || '|' || id);
    UPDATE accounts SET name_key = name_key || '|' || id
        WHERE EXISTS (SELECT 1 FROM accounts o WHERE o.name_key = accounts.name_key AND o.id < accounts.id);
    CREATE UNIQUE INDEX accounts_by_name_key ON accounts(name_key);

)sql"},
}};

constexpr Words kPostgres{{
    {"{ID}", "BIGSERIAL PRIMARY KEY"},
    {"{INT}", "BIGINT"},
    {"{TABLE_END}", ""},
    {"{REQUEST_SEQ}", "        seq       BIGSERIAL,\n"},
    {"{REQUEST_ORDER}", ", seq"},
    {"{LIMITS}", R"sql(
    CREATE TABLE login_limits (
        key             TEXT PRIMARY KEY,
        count           INTEGER NOT NULL DEFAULT 0,
        last_ms         BIGINT NOT NULL DEFAULT 0,
        locked_until_ms BIGINT NOT NULL DEFAULT 0,
        expires_ms      BIGINT NOT NULL DEFAULT 0
    );
    CREATE INDEX login_limits_expiry ON login_limits(expires_ms);
)sql"},
    {"{NAME_KEYS}", ""},
}};

std::vector<std::string> spell(const Words& words)
{
    std::vector<std::string> out;
    for (std::string_view migration : kMigrations) {
        std::string text;
        for (std::size_t at = 0; at < migration.size();) {
            const std::size_t open = migration.find('{', at);
            text += migration.substr(at, open - at);
            if (open == std::string_view::npos) break;
            const std::size_t close = migration.find('}', open);
            const std::string_view word = migration.substr(open, close + 1 - open);
            const auto* spelled = std::find_if(words.begin(), words.end(), [word](const auto& w) { return w.first == word; });
            VERIFY(close != std::string_view::npos && spelled != words.end(), "every word in braces has a spelling");
            text += spelled->second;
            at = close + 1;
        }
        out.push_back(std::move(text));
    }
    return out;
}

}  // namespace

const std::vector<std::string>& migrations(Dialect dialect)
{
    static const std::vector<std::string> sqlite = spell(kSqlite);
    static const std::vector<std::string> postgres = spell(kPostgres);
    return dialect == Dialect::Sqlite ? sqlite : postgres;
}

}  // namespace tessarion::backend::schema
