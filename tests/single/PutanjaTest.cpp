// The path rule of finger tracing: neighbours extend, stepping back cuts, anything else is ignored.
#include "single/Putanja.h"

#include "core/Stanje.h"
#include "core/Util.h"
#include "single/ProvjeraTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Korak {
    int polje;
    std::vector<int> ocekivano;
    bool promjena;
};

struct Slucaj {
    const char* ime;
    int pocetak;
    std::vector<Korak> koraci;
};

class PutanjaPravilo : public ::testing::TestWithParam<Slucaj> {};

TEST_P(PutanjaPravilo, EditsThePathStepByStep)
{
    const Slucaj& s = GetParam();
    Putanja p;
    p.Pocni(s.pocetak);
    for (const Korak& k : s.koraci) {
        EXPECT_EQ(p.IscrtajPutanju(k.polje), k.promjena) << s.ime << " at tile " << k.polje;
        EXPECT_EQ(p.put(), k.ocekivano) << s.ime << " at tile " << k.polje;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PutanjaPravilo, ::testing::Values(
                                                    // 1 2 3 4 5 along the top row, then back onto the second tile: two tiles remain.
                                                    Slucaj{"back to the second tile", 1, {{2, {1, 2}, true}, {3, {1, 2, 3}, true}, {4, {1, 2, 3, 4}, true}, {5, {1, 2, 3, 4, 5}, true}, {2, {1, 2}, true}}},
                                                    // From 1, tile 13 is no neighbour: nothing; 7 is (diagonal); then 13 continues from 7.
                                                    Slucaj{"non-neighbour waits for a neighbour", 1, {{13, {1}, false}, {3, {1}, false}, {7, {1, 7}, true}, {13, {1, 7, 13}, true}}},
                                                    // Row ends do not wrap: 5 and 6 are numbered next to each other but lie on opposite edges.
                                                    Slucaj{"no wrap across rows", 5, {{6, {5}, false}, {10, {5, 10}, true}, {4, {5, 10, 4}, true}}},
                                                    // The path's own end again is no change; the first tile cuts the path to one tile.
                                                    Slucaj{"end again and first tile", 12, {{13, {12, 13}, true}, {13, {12, 13}, false}, {12, {12}, true}}},
                                                    // All eight directions around the centre tile 13, each time cut back to the centre.
                                                    Slucaj{"eight directions", 13, {{7, {13, 7}, true}, {13, {13}, true}, {8, {13, 8}, true}, {13, {13}, true}, {9, {13, 9}, true}, {13, {13}, true}, {12, {13, 12}, true}, {13, {13}, true}, {14, {13, 14}, true}, {13, {13}, true}, {17, {13, 17}, true}, {13, {13}, true}, {18, {13, 18}, true}, {13, {13}, true}, {19, {13, 19}, true}, {13, {13}, true}, {25, {13}, false}}}),
    [](const auto& info) {
        std::string ime = info.param.ime;
        for (char& c : ime)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return ime;
    });

TEST(Putanja, NeighbourTableMatchesTheGrid)
{
    int susjeda[26] = {};
    for (int a = 1; a <= 25; ++a)
        for (int b = 1; b <= 25; ++b)
            susjeda[a] += Putanja::Susjedi(a, b);
    EXPECT_EQ(susjeda[1], 3);   // corner
    EXPECT_EQ(susjeda[3], 5);   // edge
    EXPECT_EQ(susjeda[13], 8);  // inside
    EXPECT_EQ(susjeda[25], 3);
    EXPECT_FALSE(Putanja::Susjedi(0, 1));
    EXPECT_FALSE(Putanja::Susjedi(7, 7));
}

TEST(Putanja, AChainIsDistinctNeighbouringTilesOfTheGrid)
{
    const std::pair<std::vector<int>, bool> slucajevi[] = {
        {{13}, true},
        {{1, 2, 3, 8, 14, 20, 25}, true},
        {{5, 9, 13, 17, 21}, true},
        {{}, false},
        {{0}, false},
        {{26}, false},
        {{1, 2, 3, 4, 5, 6}, false},  // 5 and 6 are a row apart
        {{1, 2, 7, 1}, false},        // back to a tile already traced
        {{24, 25, 26}, false},
        {{-4, 1}, false},
        {{7, 13, 19, 25, 19}, false},
    };
    for (const auto& [put, lanac] : slucajevi)
        EXPECT_EQ(Putanja::Lanac(put), lanac) << ::testing::PrintToString(put);
}

// Every board the generator lays out passes the whole-board check, and its text reads back as the board.
TEST(ProvjeraTable, GeneratedBoardsAreWhole)
{
    stanje().tabla.alfabet = {"", "A", "B", "C", "D", "E"};
    std::string lista;
    for (int duzina = 4; duzina <= 9; ++duzina)
        for (char prvo : {'K', 'L', 'M', 'N', 'O', 'P'})
            lista += prvo + std::string(static_cast<std::size_t>(duzina - 1), static_cast<char>('a' + duzina)) + "\n";
    Util util;
    ASSERT_TRUE(util.UcitajListe(lista));
    for (int i = 0; i < 50; ++i) {
        Tabla tabla;
        ASSERT_TRUE(util.IzborRijeci(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3, tabla)) << util.greska;
        std::string tekst;
        for (const std::string& slovo : tabla)
            tekst += slovo;
        ASSERT_EQ(ProvjeraTable::IzTeksta(tekst), tabla);
        ASSERT_TRUE(ProvjeraTable::Cijela(tabla, {stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3},
            {stanje().tabla.putRijeci1, stanje().tabla.putRijeci2, stanje().tabla.putRijeci3}));
    }
    stanje().tabla.alfabet.clear();
    stanje().tabla.vecIzabraneRijeci.clear();
}

}  // namespace
