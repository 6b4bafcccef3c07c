// Rate-limited warnings and the metrics the servers expose: counting, the text format, the loopback endpoint.
#include "common/Metrics.h"
#include "common/MetricsEndpoint.h"
#include "common/RateLimitedLog.h"
#include "support/MetricsScrape.h"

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

TEST(Metrics, TheEndpointWritesCountersAndGaugesAsTheyStandInTheTextFormat)
{
    Metrics::Counter& ok = Metrics::counter("test_requests_total", "Requests answered.", {{"script", "a"}, {"answer", "OK"}});
    Metrics::counter("test_requests_total", "ignored", {{"script", "a\\b"}, {"answer", "a \"quoted\"\nvalue"}});
    double queue = 3;
    Metrics::gauge("test_queue_length", "Waiting.", [&] { return queue; });
    auto endpoint = MetricsEndpoint::open(0);
    ASSERT_TRUE(endpoint) << endpoint.error();

    ok.add(2);
    std::string answer = testsupport::httpGet((*endpoint)->port(), "/metrics");
    EXPECT_THAT(answer, HasSubstr("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(answer, HasSubstr("# HELP test_requests_total Requests answered.\n# TYPE test_requests_total counter\n"));
    EXPECT_THAT(answer, HasSubstr("test_requests_total{script=\"a\",answer=\"OK\"} 2\n"));
    EXPECT_THAT(answer, HasSubstr("test_requests_total{script=\"a\\\\b\",answer=\"a \\\"quoted\\\"\\nvalue\"} 0\n"));
    EXPECT_THAT(answer, HasSubstr("# TYPE test_queue_length gauge\ntest_queue_length 3\n"));

    ok.add();
    queue = 0.25;
    answer = testsupport::httpGet((*endpoint)->port(), "/metrics");
    EXPECT_THAT(answer, HasSubstr("test_requests_total{script=\"a\",answer=\"OK\"} 3\n"));
    EXPECT_THAT(answer, HasSubstr("test_queue_length 0.25\n"));
    EXPECT_THAT(testsupport::httpGet((*endpoint)->port(), "/other"), HasSubstr("HTTP/1.1 404"));
    // The registry outlives this test; its reader must not outlive `queue`.
    Metrics::gauge("test_queue_length", "Waiting.", [] { return 0.0; });
}

}  // namespace
