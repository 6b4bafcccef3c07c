// Follows the leaderboard changes of every node through PostgreSQL's LISTEN.
#include "BoardChanges.h"

#include "DatabaseFailures.h"
#include "Text.h"

#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace tessarion::backend {

namespace {

using ConnectionHandle = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using ResultHandle = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The next "|"-separated field of rest, taken off its front.
std::string_view field(std::string_view& rest)
{
    const std::size_t bar = rest.find('|');
    const std::string_view taken = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    return taken;
}

}  // namespace

std::optional<BoardChanges::Change> BoardChanges::parse(std::string_view payload)
{
    Change change;
    const std::string_view kind = field(payload);
    if (kind == "a") {
        change.kind = Change::Kind::Avatar;
    } else if (kind == "s" || kind == "m") {
        change.board = kind == "s" ? Board::Single : Board::Match;
        change.language = std::string(field(payload));
        const auto points = parseDecimal(field(payload));
        if (!points || change.language.empty()) return std::nullopt;
        change.points = *points;
    } else {
        return std::nullopt;
    }
    // The name comes last and holds no "|" (account names never do).
    if (payload.empty() || payload.find('|') != std::string_view::npos) return std::nullopt;
    change.name = std::string(payload);
    return change;
}

BoardChanges::BoardChanges(std::string url, Listener listener) : url_(std::move(url)),
                                                                 listener_(std::move(listener))
{
    if (pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
    thread_ = std::thread([this] { run(); });
}

BoardChanges::~BoardChanges()
{
    stopping_ = true;
    if (wake_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const auto written = write(wake_[1], &byte, 1);
    }
    thread_.join();
    for (const int end : wake_) {
        if (end >= 0) close(end);
    }
}

void BoardChanges::run()
{
    auto wait = std::chrono::milliseconds(100);
    while (!stopping_) {
        if (listenOnce()) wait = std::chrono::milliseconds(100);
        if (stopping_) break;
        listener_.lost();
        // Waits before the next attempt, woken early by the destructor.
        pollfd woken{wake_[0], POLLIN, 0};
        poll(&woken, 1, static_cast<int>(wait.count()));
        wait = std::min(wait * 2, std::chrono::milliseconds(5000));
    }
}

bool BoardChanges::listenOnce()
{
    const ConnectionHandle connection(PQconnectdb(url_.c_str()), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        DatabaseFailures::report("postgresql", PQerrorMessage(connection.get()));
        return false;
    }
    const ResultHandle listen(PQexec(connection.get(), (std::string("LISTEN ") + channel).c_str()), &PQclear);
    if (PQresultStatus(listen.get()) != PGRES_COMMAND_OK) {
        DatabaseFailures::report("postgresql", PQresultErrorMessage(listen.get()));
        return false;
    }
    // Whatever was kept before this point may have missed a change.
    listener_.following();
    while (!stopping_) {
        pollfd watched[2] = {{PQsocket(connection.get()), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) continue;
        if (stopping_) break;
        if (PQconsumeInput(connection.get()) != 1) {
            DatabaseFailures::report("postgresql", PQerrorMessage(connection.get()));
            return true;
        }
        while (PGnotify* notice = PQnotifies(connection.get())) {
            const std::unique_ptr<PGnotify, decltype(&PQfreemem)> owned(notice, &PQfreemem);
            if (const auto change = parse(notice->extra)) listener_.changed(*change);
        }
    }
    return true;
}

}  // namespace tessarion::backend
