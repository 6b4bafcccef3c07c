// Two game processes through the real hub and backend, one of them behind a link with 150 ms of delay each
// way that drops 5% of its packets both ways: matches go on, and end with the same result on both screens.
#include "DvaIgraca.h"
#include "LosaVeza.h"

#include <gtest/gtest.h>

namespace dvaigraca {
namespace {

using namespace std::chrono_literals;

TEST(LosaVeza, MatchesOverADelayedLossyLinkEndWithTheSameResultOnBothScreens)
{
    LosaVeza mreza(150, 5);
    // Never passes unseen: without its network the test fails and says why.
    ASSERT_TRUE(mreza.Spremna()) << mreza.Greska();
    Serveri serveri(LosaVeza::adresaServera);
    // Guests: what is measured here is the hub's link (the backend's writes have tests of their own). The
    // players' clocks keep the wall clock's pace, as on a phone: at a faster rate the link's delay would
    // count as several seconds of the match (and a claim's time bonus would be refused as too late).
    Igrac a(serveri, "online", 1101, {"--clock-rate", "1"});
    Igrac b(serveri, "online", 1202, {"--clock-rate", "1"}, mreza.MrezaIgraca());
    const bool gotovo = CekajSve({&a, &b}, "autoplay: main menu", 600s);
    ASSERT_TRUE(gotovo) << "A:\n"
                        << a.Opis() << "\nB:\n"
                        << b.Opis() << "\nhub:\n"
                        << serveri.HubLog();
    SCOPED_TRACE("A:\n" + a.Opis() + "\nB:\n" + b.Opis());
    const std::optional<Mec> ma = PrviMec(a.Izlaz()), mb = PrviMec(b.Izlaz());
    ASSERT_TRUE(ma && mb);
    EXPECT_NE(ma->pobijedio, mb->pobijedio) << "one winner";
    EXPECT_EQ(ma->ja, mb->on);
    EXPECT_EQ(ma->on, mb->ja);
    EXPECT_EQ(std::max(ma->ja, ma->on), 3) << "played to three round wins, no panel";
}

}  // namespace
}  // namespace dvaigraca
