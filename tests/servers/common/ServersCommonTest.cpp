// Flag parsing, log line format and signal hand-over of the servers' shared library.
#include "common/FlagParser.h"
#include "common/Log.h"
#include "common/ShutdownSignal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <vector>

using namespace tessarion::servers;

namespace {

// The defaults double as expected results: a case that fails to parse must leave port at 7777 and
// idle at 120.
struct Targets {
    std::string bind = "127.0.0.1";
    int port = 7777;
    double idle = 120;
    bool verbose = false;
};

// The parser is given pointers into `t` and writes through them during parse, so `t` must outlive
// the returned parser.
FlagParser makeParser(Targets& t)
{
    FlagParser p("prog", "A test program.");
    p.addString("bind", &t.bind, "address");
    p.addInt("port", &t.port, "port", 1, 65535);
    p.addDouble("idle-timeout", &t.idle, "seconds", 0.1, 86400);
    p.addSwitch("verbose", &t.verbose, "more logs");
    return p;
}

FlagParseResult parseArgs(FlagParser& p, std::vector<const char*> args)
{
    // The program name goes in front, as in a real argv. `args` is a by-value copy, so the case
    // table stays unchanged.
    args.insert(args.begin(), "prog");
    return p.parse(static_cast<int>(args.size()), args.data());
}

}  // namespace

TEST(FlagParser, ParsesBothFormsAndRejectsBadInput)
{
    struct Case {
        std::vector<const char*> args;
        FlagOutcome outcome;
        int port;
        double idle;
    };
    // Port values sit at or beyond the registered range 1 to 65535: 65535 passes, 0 and 70000
    // fail. "nan" needs its own row because it compares false with both bounds, so a plain "below
    // min or above max" check would accept it. In the last row --help comes first, and the bad
    // port after it must not turn the outcome into an error.
    const Case cases[] = {
        {{}, FlagOutcome::Run, 7777, 120},
        {{"--port", "9000", "--idle-timeout=1.5"}, FlagOutcome::Run, 9000, 1.5},
        {{"--port=65535"}, FlagOutcome::Run, 65535, 120},
        {{"--port", "0"}, FlagOutcome::Error, 7777, 120},
        {{"--port", "70000"}, FlagOutcome::Error, 7777, 120},
        {{"--port", "12ab"}, FlagOutcome::Error, 7777, 120},
        {{"--port="}, FlagOutcome::Error, 7777, 120},
        {{"--port"}, FlagOutcome::Error, 7777, 120},
        {{"--idle-timeout", "nan"}, FlagOutcome::Error, 7777, 120},
        {{"--nope", "1"}, FlagOutcome::Error, 7777, 120},
        {{"stray"}, FlagOutcome::Error, 7777, 120},
        {{"--verbose=yes"}, FlagOutcome::Error, 7777, 120},
        {{"--help", "--port", "bad"}, FlagOutcome::ShowHelp, 7777, 120},
    };
    for (const Case& c : cases) {
        // Fresh targets for each case, or the 9000 from the second row would show up as the port
        // of later ones.
        Targets t;
        FlagParser p = makeParser(t);
        FlagParseResult r = parseArgs(p, c.args);
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.outcome, c.outcome) << shown << " " << r.error;
        // The error text must be filled exactly when the outcome is Error, so Run and ShowHelp
        // both leave it empty.
        EXPECT_EQ(r.outcome == FlagOutcome::Error, !r.error.empty()) << shown;
        EXPECT_EQ(t.port, c.port) << shown;
        EXPECT_DOUBLE_EQ(t.idle, c.idle) << shown;
    }
}

TEST(FlagParser, SwitchAndStringAndHelpShowsDefaults)
{
    Targets t;
    FlagParser p = makeParser(t);
    ASSERT_EQ(parseArgs(p, {"--verbose", "--bind", "0.0.0.0"}).outcome, FlagOutcome::Run);
    EXPECT_TRUE(t.verbose);
    EXPECT_EQ(t.bind, "0.0.0.0");
    std::string help = p.helpText();
    EXPECT_NE(help.find("Usage: prog"), std::string::npos);
    EXPECT_NE(help.find("--port VALUE"), std::string::npos);
    EXPECT_NE(help.find("(default 7777)"), std::string::npos);
    EXPECT_NE(help.find("(default 127.0.0.1)"), std::string::npos);
    EXPECT_NE(help.find("--help"), std::string::npos);
}

// The line feed and the carriage return each become one space, so a message cannot break its log
// line in two. The last three digits of 1609556645006 are the milliseconds, .006.
TEST(Log, LineHasUtcStampLevelAndNoInnerNewlines)
{
    // 2021-01-02T03:04:05.006Z
    EXPECT_EQ(Log::formatLine(LogLevel::Warn, "a\nb\rc", 1609556645006LL), "2021-01-02T03:04:05.006Z WARN a b c\n");
    // Time zero shows the zero padding of every field, and an empty message still leaves the space
    // after the level.
    EXPECT_EQ(Log::formatLine(LogLevel::Info, "", 0), "1970-01-01T00:00:00.000Z INFO \n");
}

TEST(ShutdownSignal, CallsBackOnItsThreadForEachSignalAndRestoresHandlers)
{
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> seen;
    {
        // The callback runs on the guard's own thread, so `seen` is shared and is touched under
        // the mutex. The guard must exist before the raises, since the default action of SIGTERM
        // would end the test process.
        ShutdownSignal guard([&](int sig) {
            std::lock_guard lock(m);
            seen.push_back(sig);
            cv.notify_all();
        });
        std::raise(SIGTERM);
        std::raise(SIGINT);
        std::unique_lock lock(m);
        // The predicate also covers signals handled before the wait begins, when the notifications
        // have already gone by. Five seconds is just the limit for a failing run.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return seen.size() == 2; }));
    }
    EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGINT}));
    struct sigaction current {};
    // With a null new action, sigaction changes nothing and just reports the current handler, here
    // after the guard's block has ended.
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}
