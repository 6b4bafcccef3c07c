// Tracing on the "Single" board through real pointer events: where a trace starts, how it grows and
// shrinks, and which part of a tile catches the finger.
#include "SingleFixture.h"

#include "core/DugmeClass.h"
#include "core/Utf8.h"
#include "core/Util.h"
#include "platform/Picture.h"

namespace {

using Tracing = SingleEkran;

std::vector<int> Plava()
{
    std::vector<int> plava;
    for (int k = 1; k <= 25; ++k)
        if (stanje().tabla.dugme[k].obj->color() == PracenjePrsta::plava)
            plava.push_back(k);
    return plava;
}

TEST_F(Tracing, StartBetweenTilesSelectsNothing)
{
    Ucitaj();
    // Tiles 1 and 2 sit 98 units apart and are 92 wide: the 6-unit gap between them catches nothing.
    const platform::Vec2 t1 = d.element(Polje(1)).worldCenter();
    const platform::Vec2 t2 = d.element(Polje(2)).worldCenter();
    d.press({(t1.x + t2.x) / 2, t1.y});
    EXPECT_EQ(stanje().tabla.polje, 0);
    d.dragTo(Polje(2));
    d.dragTo(Polje(3));
    EXPECT_FALSE(s().pracenje.pocetak());
    EXPECT_TRUE(s().pracenje.putanja().Prazna());
    EXPECT_TRUE(Plava().empty());
    d.release();
}

TEST_F(Tracing, PathGrowsShrinksAndWaitsForANeighbour)
{
    Ucitaj();
    d.press(Polje(1));
    for (int k : {2, 3, 4, 5})
        d.dragTo(Polje(k));
    EXPECT_EQ(s().pracenje.putanja().put(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Plava(), (std::vector<int>{1, 2, 3, 4, 5}));

    d.dragTo(Polje(2));  // back onto the second tile
    EXPECT_EQ(s().pracenje.putanja().put(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Plava(), (std::vector<int>{1, 2}));

    d.dragTo(Polje(14));  // no neighbour of 2: ignored
    EXPECT_EQ(s().pracenje.putanja().put(), (std::vector<int>{1, 2}));
    d.dragTo(Polje(8));   // neighbour of 2: appended
    d.dragTo(Polje(14));  // now a neighbour of the end
    EXPECT_EQ(s().pracenje.putanja().put(), (std::vector<int>{1, 2, 8, 14}));

    // The traced text is the tiles' letters in order, and the word labels show it as a prefix.
    std::string ocekivano;
    for (int k : {1, 2, 8, 14})
        ocekivano += stanje().tabla.dugme[k].objText->plainText();
    EXPECT_EQ(s().pracenje.Rijec(), ocekivano);
    d.release();
    EXPECT_TRUE(Plava().empty());
    EXPECT_TRUE(s().pracenje.putanja().Prazna());
}

std::vector<int> Crvena()
{
    std::vector<int> crvena;
    for (int k = 1; k <= 25; ++k)
        if (stanje().tabla.dugme[k].obj->color() == PracenjePrsta::crvena)
            crvena.push_back(k);
    return crvena;
}

// A lifted trace that spells no word flashes red for a moment; a word, a single tap and a new touch do not.
TEST_F(Tracing, AWrongPathFlashesRedAndANewTouchClearsIt)
{
    Ucitaj();
    d.press(Polje(1));
    d.dragTo(Polje(2));
    d.dragTo(Polje(3));
    d.release();
    EXPECT_EQ(Crvena(), (std::vector<int>{1, 2, 3}));
    d.step(PracenjePrsta::kOkviraPromasaja);
    EXPECT_TRUE(Crvena().empty()) << "white again after the flash";

    d.press(Polje(7));
    d.release();
    EXPECT_TRUE(Crvena().empty()) << "a single tap is no trace";

    d.press(Polje(1));
    d.dragTo(Polje(2));
    d.release();
    d.press(Polje(13));
    EXPECT_TRUE(Crvena().empty()) << "the next touch clears the flash at once";
    EXPECT_EQ(Plava(), (std::vector<int>{13}));
    d.release();

    Prevuci(stanje().tabla.putRijeci1);
    ASSERT_TRUE(stanje().tabla.rijec1Pog);
    EXPECT_TRUE(Crvena().empty()) << "a found word is no miss";
}

TEST_F(Tracing, OnlyTheInnerImageCatchesDuringATrace)
{
    Ucitaj();
    // A point inside tile 7 but outside its inner picture: near its corner.
    const platform::Vec2 c7 = d.element(Polje(7)).worldCenter();
    const platform::Vec2 ugao{c7.x + 42, c7.y - 42};

    // Before a trace, the whole tile catches: pressing the corner starts on 7.
    d.press(ugao);
    EXPECT_EQ(s().pracenje.putanja().put(), (std::vector<int>{7}));
    d.release();

    // During a trace the corner of tile 7 is passed over without selecting it.
    d.press(Polje(1));
    d.dragTo(ugao);
    EXPECT_EQ(stanje().tabla.polje, 0);
    EXPECT_EQ(s().pracenje.putanja().put(), (std::vector<int>{1}));
    d.dragTo(Polje(7));
    EXPECT_EQ(s().pracenje.putanja().put(), (std::vector<int>{1, 7}));
    d.release();
}

TEST_F(Tracing, LiftingOnAFoundWordScoresNothing)
{
    Ucitaj();
    Prevuci(stanje().tabla.putRijeci1);
    ASSERT_TRUE(stanje().tabla.rijec1Pog);
    const std::string poeni = d.labelText("poeniTxt");
    EXPECT_EQ(poeni, std::to_string(utf8::length(stanje().tabla.rijec1)));
    Prevuci(stanje().tabla.putRijeci1);
    EXPECT_EQ(d.labelText("poeniTxt"), poeni);
    EXPECT_TRUE(s().pracenje.putanja().Prazna());
    EXPECT_EQ(Pusteno("Sound/Pogodjena_Rijec"), 1);
}

// A Croatian word with LJ, NJ or DŽ scores one point per tile, not per letter shown.
TEST_F(Tracing, CroatianDigraphWordScoresOnePointPerTile)
{
    stanje().tabla.jezik = "HR";
    // The first seed whose first level hides a word with a two-letter tile.
    int rijec = 0;
    for (unsigned seme = 1; seme <= 200 && rijec == 0; ++seme) {
        platform::Random::shared().seed(seme);
        Ucitaj();
        const std::string* rijeci[] = {&stanje().tabla.rijec1, &stanje().tabla.rijec2, &stanje().tabla.rijec3};
        for (int i = 0; i < 3 && rijec == 0; ++i)
            if (utf8::length(Util::ZamjenaSlova(*rijeci[i])) > utf8::length(*rijeci[i]))
                rijec = i + 1;
    }
    ASSERT_NE(rijec, 0) << "no seed up to 200 gives a Croatian digraph word";
    const std::vector<int>& put = rijec == 1 ? stanje().tabla.putRijeci1 : rijec == 2 ? stanje().tabla.putRijeci2
                                                                                      : stanje().tabla.putRijeci3;
    Prevuci(put);
    EXPECT_EQ(d.labelText("poeniTxt"), std::to_string(put.size()));
}

TEST_F(Tracing, TwoLetterTilesFitTheirInnerPlate)
{
    Ucitaj();
    Tabla tabla;
    for (int k = 1; k <= 25; ++k)
        tabla[k] = k % 2 ? "3" : "W";  // DŽ, and the widest single letter
    PracenjePrsta::PrikaziTablu(tabla);
    for (int k = 1; k <= 25; ++k) {
        const platform::Label& slovo = *d.element(Polje(k) + "/Text").get<platform::Label>();
        // Clear of the plate's rounded edges: at least 4 units on each side.
        EXPECT_LE(slovo.preferredWidth(), d.element(Polje(k) + "/Image").size().x - 8) << slovo.plainText();
    }
}

TEST_F(Tracing, LiftWhileTheClockStandsLeavesThePathAndTheNextTouchStartsAfresh)
{
    Ucitaj();
    s().vrijemeAktivno = false;
    d.press(Polje(1));
    d.dragTo(Polje(2));
    d.release();
    EXPECT_EQ(s().pracenje.putanja().put(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Plava(), (std::vector<int>{1, 2}));
    s().vrijemeAktivno = true;
    d.press(Polje(13));
    EXPECT_EQ(s().pracenje.putanja().put(), (std::vector<int>{13}));
    d.release();
}

}  // namespace
