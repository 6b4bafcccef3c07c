// The demo player end to end: it plays levels through real pointer events, and after a game over it
// goes through the main menu into the next game.
#include "SingleFixture.h"

#include "single/AutoIgrac.h"

namespace {

using DemoPlayer = SingleEkran;

TEST_F(DemoPlayer, PlaysLevelsAndComesBackAfterAGameOver)
{
    Ucitaj();
    AutoIgrac& igrac = AutoIgrac::Pokreni(d.engine(), 11);
    igrac.vjerovatnocaGreske = 0.3;
    ASSERT_TRUE(Cekaj([&] { return s().nivo == 4; }, 180)) << "three levels played";
    EXPECT_GE(igrac.pogodjeno(), 9);
    EXPECT_GT(igrac.greske(), 0);
    // Every found word was traced on the board: the points hold at least their tiles.
    EXPECT_GE(std::stoi(d.labelText("poeniTxt")), 3 * 22);

    s().vrijeme = 0.01f;
    ASSERT_TRUE(Cekaj([&] { return d.engine().screenName() == "Main_Menu"; }, 10));
    ASSERT_TRUE(Cekaj([&] { return d.engine().screenName() == "Single"; }, 10));
    d.step();
    EXPECT_EQ(s().nivo, 1);
    const int prije = igrac.pogodjeno();
    ASSERT_TRUE(Cekaj([&] { return igrac.pogodjeno() > prije; }, 30)) << "it plays the new game";
}

// A round whose paths did not arrive (the other player's board was refused) gives the player nothing to
// trace: it wanders over the board instead, and goes on playing.
TEST_F(DemoPlayer, TracesNoEmptyPath)
{
    Ucitaj();
    AutoIgrac& igrac = AutoIgrac::Pokreni(d.engine(), 5);
    igrac.vjerovatnocaGreske = 0;
    ASSERT_TRUE(Cekaj([&] { return s().vrijemeAktivno; }, 5));
    stanje().tabla.putRijeci1.clear();
    stanje().tabla.putRijeci2.clear();
    stanje().tabla.putRijeci3.clear();
    ASSERT_TRUE(Cekaj([&] { return igrac.greske() >= 3; }, 20)) << "it keeps tracing";
    EXPECT_EQ(igrac.pogodjeno(), 0);
    EXPECT_TRUE(s().vrijemeAktivno);
}

}  // namespace
