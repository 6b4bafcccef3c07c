// The flag table: values, defaults and the one-line errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Flags.h"

namespace app {
namespace {

TEST(FlagsTest, ParsesEveryFlag)
{
    auto f = parseFlags({"--headless", "--frames", "3", "--size=1080x1920", "--screenshot", "out.png", "--data-dir", "d",
        "--assets", "a", "--seed", "42", "--screen", "Single", "--hub", "tls://hub.example.org:7443", "--backend",
        "https://game.example.org/", "--ca-file", "ca.pem", "--clock-rate", "4", "--outbox-wait-cap", "5",
        "--first-frame-time"});
    ASSERT_TRUE(f.ok()) << f.error();
    EXPECT_TRUE(f->headless);
    EXPECT_EQ(f->frames, 3);
    EXPECT_EQ(f->width, 1080);
    EXPECT_EQ(f->height, 1920);
    EXPECT_EQ(f->screenshot, "out.png");
    EXPECT_EQ(f->dataDir, "d");
    EXPECT_EQ(f->assets, "a");
    EXPECT_EQ(f->seed, 42u);
    EXPECT_EQ(f->screen, "Single");
    ASSERT_TRUE(f->hub.has_value());
    EXPECT_EQ(f->hub->host, "hub.example.org");
    EXPECT_EQ(f->hub->port, 7443);
    EXPECT_EQ(f->hub->transport, platform::Transport::Tls);
    EXPECT_EQ(f->backend, "https://game.example.org/");
    EXPECT_EQ(f->caFile, "ca.pem");
    EXPECT_EQ(f->clockRate, 4);
    EXPECT_EQ(f->outboxWaitCap, 5);
    EXPECT_TRUE(f->firstFrameTime);
    EXPECT_FALSE(f->help);

    auto defaults = parseFlags({});
    ASSERT_TRUE(defaults.ok());
    EXPECT_FALSE(defaults->headless);
    EXPECT_EQ(defaults->width, 540);
    EXPECT_EQ(defaults->height, 960);
    EXPECT_FALSE(defaults->seed.has_value());
    EXPECT_EQ(defaults->clockRate, 1);
    EXPECT_EQ(defaults->outboxWaitCap, 60);
    EXPECT_FALSE(defaults->firstFrameTime);
}

TEST(FlagsTest, BadFlagsNameThemselves)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown flag --bogus (try --help)"},
        {{"headless"}, "unknown flag headless (try --help)"},
        {{"--frames"}, "--frames N: missing value"},
        {{"--frames", "0"}, "--frames 0: needs a positive whole number"},
        {{"--frames", "3x"}, "--frames 3x: needs a positive whole number"},
        {{"--size", "1080"}, "--size 1080: needs WIDTHxHEIGHT, e.g. 1080x1920"},
        {{"--size", "0x100"}, "--size 0x100: needs WIDTHxHEIGHT between 16 and 8192"},
        {{"--seed", "-1"}, "--seed -1: needs a whole number"},
        {{"--clock-rate", "0"}, "--clock-rate 0: needs a whole number from 1 to 8"},
        {{"--clock-rate", "9"}, "--clock-rate 9: needs a whole number from 1 to 8"},
        {{"--outbox-wait-cap", "0"}, "--outbox-wait-cap 0: needs a whole number from 1 to 60"},
        {{"--outbox-wait-cap", "61"}, "--outbox-wait-cap 61: needs a whole number from 1 to 60"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--hub", "tls://hub"}, "--hub tls://hub: needs HOST:PORT or tls://HOST:PORT with a port from 1 to 65535"},
        {{"--autoplay=cpu:6"}, "--autoplay cpu:6: needs a strength from 1 to 5 after cpu:"},
        {{"--autoplay=cpu:"}, "--autoplay cpu:: needs a strength from 1 to 5 after cpu:"},
        {{"--autoplay=robot"}, "--autoplay robot: needs single, online, online-fun, online-invite:NAME, online-accept or cpu:N"},
        {{"--autoplay=online-invite:"}, "--autoplay online-invite:: needs a player name of letters after online-invite:"},
        {{"--autoplay=online-invite:Ana Maria"}, "--autoplay online-invite:Ana Maria: needs a player name of letters after online-invite:"},
        {{"--account", "SLON"}, "--account SLON: needs NAME:PASSWORD"},
        {{"--account", "SLON:AB"}, "--account SLON:AB: needs NAME:PASSWORD of 3 to 12 letters each"},
        {{"--account", "SLON:ABC1"}, "--account SLON:ABC1: needs NAME:PASSWORD of 3 to 12 letters each"},
    };
    for (const Case& c : cases) {
        auto f = parseFlags(c.args);
        ASSERT_FALSE(f.ok()) << c.message;
        EXPECT_EQ(f.error(), c.message);
    }
}

// The mode is optional and counts only when joined with "="; a bare --autoplay leaves both cpu and
// online at 0, just as "single" does.
TEST(FlagsTest, AutoplayModeIsGivenInlineOrLeftOut)
{
    struct Case {
        std::vector<std::string> args;
        int cpu;
        // The default lets the cases without an online mode leave this out; 1 stands for "online"
        // and 2 for "online-fun".
        int online = 0;
    };
    for (const Case& c : {Case{{"--autoplay", "--headless"}, 0}, Case{{"--autoplay=single"}, 0}, Case{{"--autoplay=cpu:5"}, 5},
             Case{{"--autoplay=cpu:1"}, 1}, Case{{"--autoplay=online"}, 0, 1}, Case{{"--autoplay=online-fun"}, 0, 2}}) {
        auto f = parseFlags(c.args);
        ASSERT_TRUE(f.ok()) << f.error();
        EXPECT_TRUE(f->autoplay);
        EXPECT_EQ(f->autoplayCpu, c.cpu) << c.args[0];
        EXPECT_EQ(f->autoplayOnline, c.online) << c.args[0];
        // Only a demo player against someone else keeps wall-clock pacing when headless.
        EXPECT_EQ(playsAgainstOthers(*f), c.online != 0) << c.args[0];
    }
    // The invite and accept modes also count as playing against others, though they are not
    // covered by the online numbers in the loop above.
    for (const auto& prijatelj : {parseFlags({"--autoplay=online-invite:Lisica"}), parseFlags({"--autoplay=online-accept"})}) {
        ASSERT_TRUE(prijatelj.ok()) << prijatelj.error();
        EXPECT_TRUE(playsAgainstOthers(*prijatelj));
    }
    // Read without a check of its own: the loop above has already ended the test if these same
    // arguments failed to parse.
    EXPECT_EQ(parseFlags({"--autoplay=online-invite:Lisica"})->autoplayInvite, "Lisica");
    // The text splits at the colon, and upper and lower case stay as typed; the 4 and 5 letters
    // lie within the allowed 3 to 12.
    auto nalog = parseFlags({"--account", "Sova:tajna"});
    ASSERT_TRUE(nalog.ok()) << nalog.error();
    EXPECT_EQ(nalog->account, "Sova");
    EXPECT_EQ(nalog->accountPassword, "tajna");
    auto f = parseFlags({"--autoplay", "--headless"});
    ASSERT_TRUE(f.ok());
    EXPECT_TRUE(f->headless) << "the next argument is not the mode";
}

TEST(FlagsTest, HelpListsEveryFlag)
{
    const std::string help = flagsHelp();
    for (const char* flag : {"--headless", "--frames N", "--screenshot FILE", "--size WxH", "--data-dir DIR",
             "--assets DIR", "--seed N", "--hub [tls://]HOST:PORT", "--ca-file FILE", "--account NAME:PASSWORD", "--clock-rate N", "--outbox-wait-cap S", "--first-frame-time", "online-invite:NAME",
             "online-accept", "--help"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace app
