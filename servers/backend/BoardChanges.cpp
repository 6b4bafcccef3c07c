// Announces and hears leaderboard changes through PostgreSQL's NOTIFY and LISTEN.
#include "BoardChanges.h"

#include "DatabaseFailures.h"
#include "Text.h"

#include <libpq-fe.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace tessarion::backend {

namespace {

using ConnectionHandle = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using ResultHandle = std::unique_ptr<PGresult, decltype(&PQclear)>;

// PostgreSQL takes payloads below 8000 bytes; lines are joined by "\n" up to this.
constexpr std::size_t payloadBytes = 7000;
// Lines kept while the database cannot be reached; past it the oldest go (the kept boards' age limit
// still bounds what the other nodes show).
constexpr std::size_t waitingLines = 100'000;

// The next "|"-separated field of rest, taken off its front.
std::string_view field(std::string_view& rest)
{
    const std::size_t bar = rest.find('|');
    const std::string_view taken = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    return taken;
}

bool succeeded(PGconn* connection, const ResultHandle& result)
{
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    DatabaseFailures::report("postgresql", PQerrorMessage(connection));
    return false;
}

}  // namespace

std::string BoardChanges::Change::text() const
{
    if (kind == Kind::Avatar) return "a|" + name;
    return std::string(board == Board::Single ? "s" : "m") + "|" + language + "|" + std::to_string(points) + "|" + name;
}

std::optional<BoardChanges::Change> BoardChanges::parse(std::string_view line)
{
    Change change;
    const std::string_view kind = field(line);
    if (kind == "a") {
        change.kind = Change::Kind::Avatar;
    } else if (kind == "s" || kind == "m") {
        change.board = kind == "s" ? Board::Single : Board::Match;
        change.language = std::string(field(line));
        const auto points = parseDecimal(field(line));
        if (!points || change.language.empty()) return std::nullopt;
        change.points = *points;
    } else {
        return std::nullopt;
    }
    // The name comes last and holds no "|" (account names never do).
    if (line.empty() || line.find('|') != std::string_view::npos) return std::nullopt;
    change.name = std::string(line);
    return change;
}

BoardChanges::BoardChanges(std::string url, Listener listener) : url_(std::move(url)),
                                                                 listener_(std::move(listener))
{
    // Never blocks a writer: a full pipe already wakes the thread.
    if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    thread_ = std::thread([this] { run(); });
}

BoardChanges::~BoardChanges()
{
    stopping_ = true;
    wake();
    thread_.join();
    for (const int end : wake_) {
        if (end >= 0) close(end);
    }
}

void BoardChanges::announce(const Change& change)
{
    {
        const std::lock_guard lock(mutex_);
        if (waiting_.size() >= waitingLines) waiting_.erase(waiting_.begin(), waiting_.begin() + waitingLines / 10);
        waiting_.push_back(change.text());
    }
    wake();
}

void BoardChanges::wake()
{
    if (wake_[1] < 0) return;
    const char byte = 0;
    [[maybe_unused]] const auto written = write(wake_[1], &byte, 1);
}

void BoardChanges::drainWakes()
{
    char drained[256];
    while (::read(wake_[0], drained, sizeof drained) > 0) {
    }
}

void BoardChanges::run()
{
    auto wait = std::chrono::milliseconds(100);
    while (!stopping_) {
        if (serveOnce()) wait = std::chrono::milliseconds(100);
        if (stopping_) break;
        listener_.lost();
        // Waits before the next attempt; only the destructor ends the wait early.
        const auto until = std::chrono::steady_clock::now() + wait;
        while (!stopping_ && std::chrono::steady_clock::now() < until) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd woken{wake_[0], POLLIN, 0};
            if (poll(&woken, 1, static_cast<int>(left.count()) + 1) > 0) drainWakes();
        }
        wait = std::min(wait * 2, std::chrono::milliseconds(5000));
    }
}

bool BoardChanges::serveOnce()
{
    const ConnectionHandle connection(PQconnectdb(url_.c_str()), &PQfinish);
    PGconn* const conn = connection.get();
    if (PQstatus(conn) != CONNECTION_OK) {
        DatabaseFailures::report("postgresql", PQerrorMessage(conn));
        return false;
    }
    // An announcement is only a hint to drop kept boards: it need not wait for the disk.
    const std::string setUp = std::string("SET synchronous_commit = off; LISTEN ") + channel;
    if (!succeeded(conn, ResultHandle(PQexec(conn, setUp.c_str()), &PQclear))) return false;
    // Whatever was kept before this point may have missed a change.
    listener_.following();
    const int ownProcess = PQbackendPID(conn);
    // libpq queues notifications that come while it sends too, so they are read after every send.
    const auto hear = [&] {
        while (PGnotify* notice = PQnotifies(conn)) {
            const std::unique_ptr<PGnotify, decltype(&PQfreemem)> owned(notice, &PQfreemem);
            if (notice->be_pid == ownProcess) continue;  // this node's own: applied when written
            std::string_view lines(notice->extra);
            while (!lines.empty()) {
                const std::size_t end = std::min(lines.find('\n'), lines.size());
                if (const auto change = parse(lines.substr(0, end))) listener_.changed(*change);
                lines.remove_prefix(std::min(end + 1, lines.size()));
            }
        }
    };
    while (!stopping_) {
        if (!sendAnnouncements(conn)) return true;
        hear();
        pollfd watched[2] = {{PQsocket(conn), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents & POLLIN) drainWakes();
        if (stopping_) break;
        if (PQconsumeInput(conn) != 1) {
            DatabaseFailures::report("postgresql", PQerrorMessage(conn));
            return true;
        }
        hear();
    }
    return true;
}

bool BoardChanges::sendAnnouncements(PGconn* connection)
{
    std::vector<std::string> lines;
    {
        const std::lock_guard lock(mutex_);
        lines.swap(waiting_);
    }
    std::size_t sent = 0;
    while (sent < lines.size()) {
        const std::size_t first = sent;
        std::string payload = lines[sent++];
        while (sent < lines.size() && payload.size() + 1 + lines[sent].size() <= payloadBytes) {
            payload.append("\n").append(lines[sent++]);
        }
        const char* values[] = {channel, payload.c_str()};
        const ResultHandle result(
            PQexecParams(connection, "SELECT pg_notify($1, $2)", 2, nullptr, values, nullptr, nullptr, 0), &PQclear);
        if (!succeeded(connection, result)) {
            // Not sent: they wait, before whatever came meanwhile, for the next connection.
            const std::lock_guard lock(mutex_);
            lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
            lines.insert(lines.end(), waiting_.begin(), waiting_.end());
            waiting_.swap(lines);
            return false;
        }
    }
    return true;
}

}  // namespace tessarion::backend
