// Rate-limited warnings and the metrics the servers expose: counting, the text format, the loopback endpoint.
#include "common/Metrics.h"
#include "common/MetricsEndpoint.h"
#include "common/RateLimitedLog.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using tessarion::servers::Metrics;
using tessarion::servers::MetricsEndpoint;
using tessarion::servers::RateLimitedLog;
using testing::HasSubstr;

TEST(RateLimitedLog, WritesAtOnceThenOncePerIntervalWithTheCountInBetween)
{
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    std::vector<std::string> lines;
    RateLimitedLog log(
        10s, [&] { return now; }, [&](std::string_view line) { lines.emplace_back(line); });
    log.warn("database unreachable");
    for (int i = 0; i < 99; ++i) {
        now += 50ms;
        log.warn("database unreachable");
    }
    ASSERT_EQ(lines.size(), 1u) << "a flood within the interval is only counted";
    now += 10s;
    log.warn("database unreachable");
    now += 20s;
    log.warn("database unreachable");
    EXPECT_EQ(lines, (std::vector<std::string>{"database unreachable", "database unreachable (100 times since the last such line)", "database unreachable"}));
}

// The HTTP answer of one GET for target on 127.0.0.1:port.
std::string scrape(int port, const std::string& target)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
        (void)!::send(fd, request.data(), request.size(), 0);
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
}

TEST(Metrics, TheEndpointWritesCountersAndGaugesAsTheyStandInTheTextFormat)
{
    Metrics::Counter& ok = Metrics::counter("test_requests_total", "Requests answered.", {{"script", "a"}, {"answer", "OK"}});
    Metrics::counter("test_requests_total", "ignored", {{"script", "a\\b"}, {"answer", "a \"quoted\"\nvalue"}});
    double queue = 3;
    Metrics::gauge("test_queue_length", "Waiting.", [&] { return queue; });
    auto endpoint = MetricsEndpoint::open(0);
    ASSERT_TRUE(endpoint) << endpoint.error();

    ok.add(2);
    std::string answer = scrape((*endpoint)->port(), "/metrics");
    EXPECT_THAT(answer, HasSubstr("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(answer, HasSubstr("# HELP test_requests_total Requests answered.\n# TYPE test_requests_total counter\n"));
    EXPECT_THAT(answer, HasSubstr("test_requests_total{script=\"a\",answer=\"OK\"} 2\n"));
    EXPECT_THAT(answer, HasSubstr("test_requests_total{script=\"a\\\\b\",answer=\"a \\\"quoted\\\"\\nvalue\"} 0\n"));
    EXPECT_THAT(answer, HasSubstr("# TYPE test_queue_length gauge\ntest_queue_length 3"));

    ok.add();
    queue = 0;
    answer = scrape((*endpoint)->port(), "/metrics");
    EXPECT_THAT(answer, HasSubstr("test_requests_total{script=\"a\",answer=\"OK\"} 3\n"));
    EXPECT_THAT(answer, HasSubstr("test_queue_length 0"));
    EXPECT_THAT(scrape((*endpoint)->port(), "/other"), HasSubstr("HTTP/1.1 404"));
}

}  // namespace
