// Two tessarion processes through the real hub: after their match both press "Rematch" on the match-end
// panel (within the same couple of seconds, so their offers cross) and play a second match in the room the
// hub paired them into; a rematch the other player does not take ends without one.
#include "DvaIgraca.h"

#include <gtest/gtest.h>

#include <regex>

namespace dvaigraca {
namespace {

using namespace std::chrono_literals;

constexpr auto kRok = 300s;

// The second match's line: won or lost, and the rounds both won.
std::optional<std::tuple<bool, int, int>> DrugiMec(const std::string& izlaz)
{
    static const std::regex kraj("autoplay: match 2 (won|lost) (\\d+):(\\d+),");
    std::smatch k;
    if (!std::regex_search(izlaz, k, kraj))
        return std::nullopt;
    return std::tuple{k[1] == "won", std::stoi(k[2]), std::stoi(k[3])};
}

class DvaIgracaRevans : public testing::Test {
protected:
    static void SetUpTestSuite() { serveri = new Serveri(); }
    static void TearDownTestSuite()
    {
        delete serveri;
        serveri = nullptr;
    }
    static std::string Opis(const Igrac& a, const Igrac& b)
    {
        return "A:\n" + a.Opis() + "\nB:\n" + b.Opis() + "\nhub:\n" + serveri->HubLog();
    }
    static Serveri* serveri;
};

Serveri* DvaIgracaRevans::serveri = nullptr;

TEST_F(DvaIgracaRevans, BothPressingRematchPlayASecondMatchAgainstEachOther)
{
    Igrac a(*serveri, "online", 707, {"--autoplay-rematch", "1"}), b(*serveri, "online", 808, {"--autoplay-rematch", "1"});
    ASSERT_TRUE(CekajSve({&a, &b}, "autoplay: main menu", kRok)) << Opis(a, b);
    SCOPED_TRACE(Opis(a, b));
    for (const Igrac* i : {&a, &b}) {
        const std::string izlaz = i->Izlaz();
        EXPECT_NE(izlaz.find("autoplay: rematch asked"), std::string::npos);
        EXPECT_NE(izlaz.find("autoplay: rematch starts"), std::string::npos);
        EXPECT_EQ(izlaz.find("autoplay: match 2 starts"), std::string::npos) << "no new search in between";
    }
    const auto da = DrugiMec(a.Izlaz()), db = DrugiMec(b.Izlaz());
    ASSERT_TRUE(da && db);
    const auto [aPobijedio, aJa, aOn] = *da;
    const auto [bPobijedio, bJa, bOn] = *db;
    EXPECT_NE(aPobijedio, bPobijedio) << "one winner of the rematch";
    EXPECT_EQ(aJa, bOn);
    EXPECT_EQ(aOn, bJa);
    EXPECT_EQ(std::max(aJa, aOn), 3);
}

TEST_F(DvaIgracaRevans, ARematchTheOtherPlayerLeavesIsNotTaken)
{
    Igrac a(*serveri, "online", 909, {"--autoplay-rematch", "1"}), b(*serveri, "online", 1010);
    ASSERT_TRUE(CekajSve({&a, &b}, "autoplay: main menu", kRok)) << Opis(a, b);
    SCOPED_TRACE(Opis(a, b));
    // Whichever panel came to its end first: A pressed and heard B leave, or B had left before A's panel
    // offered anything.
    const std::string izlaz = a.Izlaz();
    const bool pritisnuo = izlaz.find("autoplay: rematch asked") != std::string::npos;
    EXPECT_EQ(izlaz.find("autoplay: rematch not taken") != std::string::npos, pritisnuo) << "a press ends without a match";
    EXPECT_EQ(izlaz.find("autoplay: rematch starts"), std::string::npos);
    EXPECT_EQ(b.Izlaz().find("autoplay: rematch"), std::string::npos);
    EXPECT_EQ(izlaz.find("autoplay: match 2"), std::string::npos);
}

}  // namespace
}  // namespace dvaigraca
