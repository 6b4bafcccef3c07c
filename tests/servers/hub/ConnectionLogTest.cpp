// Connection lines one by one at normal rates, counted per kind and reason into one summary above them.
#include "ConnectionLog.h"

#include <gtest/gtest.h>

using namespace tessarion::hubserver;
using namespace std::chrono_literals;
using tessarion::servers::LogLevel;

TEST(ConnectionLog, WritesLinesUpToTheRateThenSummarisesPerReason)
{
    // Time stands still until the test moves `now`. The log reads it through the lambda, so no
    // real waiting is needed.
    ConnectionLog::Clock::time_point now{};
    std::vector<std::string> lines;
    ConnectionLog log({
        .linesPerSecond = 3,
        .summaryInterval = 10s,
        .now = [&] { return now; },
        .write = [&](LogLevel, std::string_view line) { lines.emplace_back(line); },
    });
    // At three lines a second the first three events are written. The other four are counted: one
    // connect, two idle disconnects and one refusal.
    log.event(LogLevel::Info, "connect", "", "connect #1");
    log.event(LogLevel::Info, "disconnect", "idle", "disconnect #1: idle");
    log.event(LogLevel::Info, "connect", "", "connect #2");
    log.event(LogLevel::Info, "connect", "", "connect #3");
    log.event(LogLevel::Info, "disconnect", "idle", "disconnect #2: idle");
    log.event(LogLevel::Info, "disconnect", "idle", "disconnect #3: idle");
    log.event(LogLevel::Warn, "refused", "max clients reached", "refused x");
    EXPECT_EQ(lines, (std::vector<std::string>{"connect #1", "disconnect #1: idle", "connect #2"}));

    now += 1s;  // a new second: lines again, the counted ones still waiting for the summary
    // This connect is written directly, so it must not be counted as well: the summary below says
    // "connect 1", not 2.
    log.event(LogLevel::Info, "connect", "", "connect #4");
    log.tick();
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "connect #4");

    // One second plus nine reaches the summary interval of ten. The counts from the first second
    // come out as one line, grouped by kind and reason.
    now += 9s;
    log.tick();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines.back().find("connect 1, disconnect: idle 2, refused: max clients reached 1"), std::string::npos)
        << lines.back();
    // The summary cleared the counts, so the next full interval has nothing to report.
    now += 10s;
    log.tick();
    EXPECT_EQ(lines.size(), 5u) << "nothing counted, nothing written";
}
