// The real tessarion-backend's connection handling over raw loopback sockets: pipelining, size and time
// limits, and honest clients served while many slow connections are open. Leaderboards kept in memory are
// answered without a worker.
#include "BackendProcess.h"
#include "RawConnection.h"
#include "TempDir.h"
#include "backend/Signature.h"
#include "common/Digest.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

namespace tessarion::backend {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::BackendProcess;
using test::RawConnection;
using test::TempDir;

std::string get(std::string_view target, std::string_view extraHeaders = {})
{
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(extraHeaders) + "\r\n";
}

// The status codes of the answers in text, in order.
std::vector<int> statuses(const std::string& text)
{
    std::vector<int> codes;
    for (std::size_t at = text.find("HTTP/1.1 "); at != std::string::npos; at = text.find("HTTP/1.1 ", at + 1)) {
        codes.push_back(std::stoi(text.substr(at + 9, 3)));
    }
    return codes;
}

class HttpConnection : public ::testing::Test {
protected:
    TempDir dir;
    std::string keyPath = [this] {
        const std::string path = dir.file("key");
        std::ofstream(path) << "probni-kljuc\n";
        return path;
    }();

    std::unique_ptr<BackendProcess> start(std::vector<std::string> flags = {})
    {
        return std::make_unique<BackendProcess>(dir.file("backend.sqlite"), keyPath, std::move(flags));
    }
};

// An unsigned leaderboard read of an empty board, answered "|#0".
const std::string emptyBoard = "/getPoeni.php?ID=Slon&T=s&P=d&Jz=en";

TEST_F(HttpConnection, PipelinedRequestsAreAllAnsweredInOrder)
{
    auto server = start();
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.connected());
    // 201 requests in one write, alternating an answered script and an unknown path.
    std::string burst;
    std::vector<int> expected;
    for (int i = 0; i <= 200; ++i) {
        burst += get(i % 2 == 0 ? emptyBoard : "/nema.php");
        expected.push_back(i % 2 == 0 ? 200 : 404);
    }
    ASSERT_TRUE(connection.send(burst));
    const std::string answers = connection.readAnswers(expected.size());
    EXPECT_EQ(statuses(answers), expected);
    EXPECT_NE(answers.find("\r\n\r\n|#0HTTP/1.1 404"), std::string::npos);
    EXPECT_FALSE(connection.closed()) << "keep-alive goes on after the burst";
}

TEST_F(HttpConnection, AnswersAClientDoesNotTakeAtOnceAreWrittenWhenItReads)
{
    auto server = start();
    RawConnection connection(server->port(), "127.0.0.1", 16 * 1024);
    ASSERT_TRUE(connection.connected());
    // About 6 MB of answers, more than the socket buffers hold with the client's small one: the server
    // stops writing part-way while the client is not reading, and must go on from there once it reads.
    // The last request closes the connection, so the answers are read whole without counting them as
    // they come.
    constexpr std::size_t count = 20'000;
    std::string burst;
    for (std::size_t i = 0; i + 1 < count; ++i) burst += get(i % 3 == 0 ? emptyBoard : "/");
    burst += get("/", "Connection: close\r\n");
    std::thread sender([&] { connection.send(burst); });
    // The server has stopped reading requests once the client's unsent bytes stay put for a while (a
    // busy server lets them stay for a moment too, until it has read enough to open its window again):
    // it waits for the client to take answers.
    std::size_t unsent = 0;
    for (const auto end = Clock::now() + 30s; Clock::now() < end;) {
        std::this_thread::sleep_for(1500ms);
        const std::size_t now = connection.unsentBytes();
        if (now > 0 && now == unsent) break;
        unsent = now;
    }
    EXPECT_GT(unsent, 0u) << "the server never had to wait for the client";
    const std::string answers = connection.readUntilClosed(60s);
    sender.join();
    // Each answer a 200 in its place: the board's where a board was asked for, the page's elsewhere.
    std::size_t answered = 0;
    std::size_t wrong = 0;
    for (std::size_t at = answers.find("HTTP/1.1 "); at != std::string::npos; ++answered) {
        const std::size_t end = std::min(answers.find("HTTP/1.1 ", at + 1), answers.size());
        const bool board = answers.compare(end - 3, 3, "|#0") == 0;
        wrong += answers.compare(at, 12, "HTTP/1.1 200") == 0 && board == (answered % 3 == 0) ? 0 : 1;
        at = end < answers.size() ? end : std::string::npos;
    }
    EXPECT_EQ(answered, count);
    EXPECT_EQ(wrong, 0u);
}

TEST_F(HttpConnection, AKeptLeaderboardIsAnsweredWhileTheOnlyWorkerWaitsForTheDatabase)
{
    auto server = start({"--threads", "1"});
    RawConnection reader(server->port());
    ASSERT_TRUE(reader.send(get(emptyBoard)));
    ASSERT_NE(reader.readAnswers(1).find("\r\n\r\n|#0"), std::string::npos);

    // Another process holds the write lock, so the worker's write waits for it (the busy time-out is 5 s).
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("backend.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    RawConnection writer(server->port());
    // Well-formed to the end, so it reaches the database: the session's use is the write that waits.
    const std::string token(64, 'a');
    const std::string avatar = "ubaciSliku.php?ID=Slon&s=07&h=" + Signature("probni-kljuc").sign("Slon") + "&t=" + token + "&n=1";
    ASSERT_TRUE(writer.send(get("/" + avatar + "&hs=" + tessarion::servers::hmacSha256Hex(token, avatar))));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(reader.send(get(emptyBoard)));
    const std::string kept = reader.readAnswers(2, 4s);
    EXPECT_EQ(statuses(kept), (std::vector<int>{200, 200}));
    EXPECT_TRUE(writer.readAnswers(1, 200ms).empty()) << "the write was still waiting";
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(statuses(writer.readAnswers(1)), std::vector<int>{200});
}

TEST_F(HttpConnection, OversizedLinesAndHeadersAreRefusedAndTheConnectionClosed)
{
    auto server = start();
    // A target that makes the request line exactly `length` bytes long.
    const auto lineOf = [](std::size_t length) {
        const std::string start = "GET /getPoeni.php?ID=";
        const std::string end = " HTTP/1.1";
        return start + std::string(length - start.size() - end.size(), 'a') + end + "\r\nHost: x\r\n\r\n";
    };
    struct Case {
        const char* what;
        std::string request;
        int status;
        bool closes;
    };
    const Case cases[] = {
        {"a line of 8 KiB", lineOf(8192), 200, false},
        {"a line one byte longer", lineOf(8193), 414, true},
        {"headers of 16 KiB in all", get("/", "X-Fill: " + std::string(16384 - 45, 'h') + "\r\n"), 200, false},
        {"headers one byte longer", get("/", "X-Fill: " + std::string(16384 - 44, 'h') + "\r\n"), 431, true},
        {"a body on a GET", get("/", "Content-Length: 3\r\n") + "abc", 400, true},
        {"a POST", "POST /getPoeni.php HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nID=x", 405, true},
        {"not HTTP", "HELLO\r\n\r\n", 400, true},
    };
    for (const Case& c : cases) {
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.send(c.request)) << c.what;
        const std::string answer = c.closes ? connection.readUntilClosed() : connection.readAnswers(1);
        EXPECT_EQ(statuses(answer), std::vector<int>{c.status}) << c.what << "\n"
                                                                << answer.substr(0, 200);
        EXPECT_EQ(connection.closed(), c.closes) << c.what;
    }
    // The case above sized its filler so the whole header is exactly the limit.
    EXPECT_EQ(get("/", "X-Fill: " + std::string(16384 - 45, 'h') + "\r\n").size(), 16384u);
}

// The value of the header `name` in the first answer of text, or nothing when it has none.
std::optional<std::string> headerOf(const std::string& text, const std::string& name)
{
    const std::size_t end = text.find("\r\n\r\n");
    const std::size_t at = text.substr(0, end).find("\r\n" + name + ": ");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t from = at + name.size() + 4;
    return text.substr(from, text.find("\r\n", from) - from);
}

TEST_F(HttpConnection, PagesOfAllowedOriginsGetCorsHeadersAndTheirPreflightAnswered)
{
    const std::string page = "http://127.0.0.1:8080";
    auto server = start({"--allow-origin", page + ",https://game.example.org"});
    const std::string preflight = "OPTIONS /getPoeni.php HTTP/1.1\r\nHost: x\r\nOrigin: ";
    struct Case {
        const char* what;
        std::string request;
        int status;
        std::optional<std::string> allowOrigin;  // the Access-Control-Allow-Origin answered
        bool closes;
    };
    const Case cases[] = {
        {"a GET from the page", get(emptyBoard, "Origin: " + page + "\r\n"), 200, page, false},
        {"a GET from the second origin", get("/", "Origin: https://game.example.org\r\n"), 200,
            "https://game.example.org", false},
        {"a GET from another origin", get(emptyBoard, "Origin: http://127.0.0.1:8081\r\n"), 200, std::nullopt, false},
        {"a GET without an origin", get(emptyBoard), 200, std::nullopt, false},
        {"the page's preflight", preflight + page + "\r\nAccess-Control-Request-Method: GET\r\n\r\n", 204, page,
            false},
        {"a preflight from another origin",
            preflight + "http://evil.test\r\nAccess-Control-Request-Method: GET\r\n\r\n", 405, std::nullopt, true},
        {"a preflight for a POST", preflight + page + "\r\nAccess-Control-Request-Method: POST\r\n\r\n", 405, page,
            true},
        {"a preflight for a header of the page's",
            preflight + page + "\r\nAccess-Control-Request-Method: GET\r\nAccess-Control-Request-Headers: x-a\r\n\r\n",
            405, page, true},
        {"a POST from the page", "POST / HTTP/1.1\r\nHost: x\r\nOrigin: " + page + "\r\n\r\n", 405, page, true},
    };
    for (const Case& c : cases) {
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.send(c.request)) << c.what;
        const std::string answer = c.closes ? connection.readUntilClosed() : connection.readAnswers(1);
        EXPECT_EQ(statuses(answer), std::vector<int>{c.status}) << c.what << "\n"
                                                                << answer.substr(0, 300);
        EXPECT_EQ(headerOf(answer, "Access-Control-Allow-Origin"), c.allowOrigin) << c.what;
        EXPECT_EQ(headerOf(answer, "Vary"), "Origin") << c.what;
        EXPECT_EQ(connection.closed(), c.closes) << c.what;
        if (c.allowOrigin) {
            EXPECT_EQ(headerOf(answer, "Access-Control-Expose-Headers"), "X-Tessarion-Refused") << c.what;
        }
        if (c.status == 204) {
            EXPECT_EQ(headerOf(answer, "Access-Control-Allow-Methods"), "GET, HEAD");
        }
    }

    // The origin of one request is not carried over to the next on the same connection.
    RawConnection kept(server->port());
    ASSERT_TRUE(kept.send(get("/", "Origin: " + page + "\r\n") + get("/")));
    const std::string both = kept.readAnswers(2);
    ASSERT_EQ(statuses(both), (std::vector<int>{200, 200}));
    EXPECT_EQ(headerOf(both.substr(both.find("HTTP/1.1", 1)), "Access-Control-Allow-Origin"), std::nullopt);
}

TEST_F(HttpConnection, WithoutAllowedOriginsNoAnswerCarriesCorsHeaders)
{
    auto server = start();
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.send(get(emptyBoard, "Origin: http://127.0.0.1:8080\r\n")));
    const std::string answer = connection.readAnswers(1);
    EXPECT_EQ(statuses(answer), std::vector<int>{200});
    EXPECT_EQ(answer.find("Access-Control-"), std::string::npos) << answer;
    EXPECT_EQ(headerOf(answer, "Vary"), std::nullopt);
    RawConnection preflight(server->port());
    ASSERT_TRUE(preflight.send("OPTIONS / HTTP/1.1\r\nHost: x\r\nOrigin: http://127.0.0.1:8080\r\n"
                               "Access-Control-Request-Method: GET\r\n\r\n"));
    EXPECT_EQ(statuses(preflight.readUntilClosed()), std::vector<int>{405});
}

TEST_F(HttpConnection, AHugeRequestLineIsNotReadWhole)
{
    auto server = start();
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.send("GET /"));
    // The server stops reading at the limit and closes, so the sending fails long before 100 MB.
    const std::string chunk(1 << 20, 'a');
    std::size_t sent = 0;
    while (sent < (100u << 20) && connection.send(chunk)) sent += chunk.size();
    EXPECT_LT(sent, 32u << 20);
    connection.readUntilClosed(2s);
    EXPECT_TRUE(connection.closed());
}

TEST_F(HttpConnection, ARequestMustArriveWithinTheTimeLimit)
{
    auto server = start({"--request-timeout", "0.5"});
    RawConnection idle(server->port());
    RawConnection trickling(server->port());
    RawConnection honest(server->port());
    const auto begun = Clock::now();
    // A byte every 100 ms keeps the connection busy but never completes the header.
    const std::string header = get(emptyBoard);
    for (std::size_t i = 0; i < header.size() - 1 && Clock::now() - begun < 3s && !trickling.closed(); ++i) {
        trickling.send(header.substr(i, 1));
        trickling.readAnswers(1, 100ms);
    }
    EXPECT_TRUE(trickling.closed());
    EXPECT_LT(Clock::now() - begun, 2s);
    EXPECT_TRUE(idle.readUntilClosed(2s).empty());
    EXPECT_TRUE(idle.closed());

    // A connection that keeps to the limit is served on and on; its clock starts anew with each answer.
    RawConnection steady(server->port());
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(steady.send(get(emptyBoard)));
        EXPECT_EQ(statuses(steady.readAnswers(static_cast<std::size_t>(i + 1))).size(), static_cast<std::size_t>(i + 1));
    }
}

TEST_F(HttpConnection, HonestClientsAreServedWhileManyConnectionsTrickle)
{
    // Few workers, so any connection that held one while trickling would starve the honest clients.
    auto server = start({"--threads", "2"});
    constexpr int slowCount = 400;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < slowCount; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server->port()));
        slow.back()->send("GET /getPoeni.php?ID=");
    }
    std::atomic<bool> done{false};
    std::thread trickler([&] {
        while (!done) {
            for (auto& connection : slow) connection->send("a");
            std::this_thread::sleep_for(50ms);
        }
    });
    std::atomic<int> answered{0};
    std::vector<std::thread> honest;
    for (int client = 0; client < 4; ++client) {
        honest.emplace_back([&] {
            RawConnection connection(server->port());
            for (int i = 0; i < 25; ++i) {
                connection.send(get(emptyBoard));
                const std::string answers = connection.readAnswers(static_cast<std::size_t>(i + 1), 5s);
                if (answers.size() >= 3 && answers.compare(answers.size() - 3, 3, "|#0") == 0) ++answered;
            }
        });
    }
    for (std::thread& client : honest) client.join();
    done = true;
    trickler.join();
    EXPECT_EQ(answered.load(), 100);
    int stillOpen = 0;
    for (auto& connection : slow) {
        connection->readAnswers(1, 0ms);
        stillOpen += connection->closed() ? 0 : 1;
    }
    EXPECT_EQ(stillOpen, slowCount) << "the slow ones were within their time limit";
}

}  // namespace
}  // namespace tessarion::backend
