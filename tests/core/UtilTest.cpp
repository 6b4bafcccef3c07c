// Word lists, word choice, board generation, re-laying and word matching.
#include "core/Util.h"

#include "BoardFixtures.h"
#include "TestRandom.h"
#include "core/Stanje.h"
#include "core/Utf8.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

const std::vector<std::string>& ListFor(std::size_t length)
{
    static const std::vector<std::string>* lists[] = {&stanje().tabla.pitanje4, &stanje().tabla.pitanje5, &stanje().tabla.pitanje6,
        &stanje().tabla.pitanje7, &stanje().tabla.pitanje8, &stanje().tabla.pitanje9};
    return *lists[length - 4];
}

// Cells count from 1, row by row, five to a row. Working on rows and columns keeps the row ends
// apart: 5 and 6 are consecutive numbers but lie in columns 4 and 0, so they are not neighbours,
// while 7 and 13 touch diagonally.
bool Adjacent(int a, int b)
{
    const int ra = (a - 1) / 5, ca = (a - 1) % 5, rb = (b - 1) / 5, cb = (b - 1) % 5;
    return a != b && std::abs(ra - rb) <= 1 && std::abs(ca - cb) <= 1;
}

// Checks everything a generated board promises about the three words in stanje().tabla and their paths.
void ExpectValidBoard(const Tabla& tabla, const Util& util)
{
    EXPECT_TRUE(tabla[0].empty());
    const std::string* words[] = {&stanje().tabla.rijec1, &stanje().tabla.rijec2, &stanje().tabla.rijec3};
    const std::vector<int>* paths[] = {&stanje().tabla.putRijeci1, &stanje().tabla.putRijeci2, &stanje().tabla.putRijeci3};
    std::set<int> onPaths;
    std::size_t tiles = 0;
    for (int n = 0; n < 3; ++n) {
        const std::vector<std::string> letters = utf8::split(*words[n]);
        const std::vector<int>& path = *paths[n];
        ASSERT_EQ(path.size(), letters.size()) << "word " << n + 1 << " " << *words[n];
        tiles += path.size();
        for (std::size_t i = 0; i < path.size(); ++i) {
            ASSERT_GE(path[i], 1);
            ASSERT_LE(path[i], 25);
            EXPECT_TRUE(onPaths.insert(path[i]).second) << "cell " << path[i] << " used twice";
            EXPECT_EQ(tabla[path[i]], letters[i]);
            EXPECT_EQ(util.mreza[(path[i] - 1) / 5 + 1][(path[i] - 1) % 5 + 1], letters[i]);
            if (i > 0) {
                EXPECT_TRUE(Adjacent(path[i - 1], path[i])) << path[i - 1] << " -> " << path[i];
            }
        }
        // Never entry 0 of its list.
        const std::vector<std::string>& list = ListFor(letters.size());
        EXPECT_NE(std::find(list.begin() + 1, list.end(), *words[n]), list.end()) << *words[n];
    }
    EXPECT_EQ(tiles, 22u);
    EXPECT_GE(utf8::length(stanje().tabla.rijec1), 7u);
    EXPECT_GE(utf8::length(stanje().tabla.rijec2), 6u);
    for (int cell = 1; cell <= 25; ++cell) {
        if (onPaths.count(cell) == 0) {
            const auto& alfabet = stanje().tabla.alfabet;
            EXPECT_NE(std::find(alfabet.begin() + 1, alfabet.end(), tabla[cell]), alfabet.end())
                << "filler " << tabla[cell] << " at " << cell;
        }
    }
}

class UtilTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        stanje().tabla.vecIzabraneRijeci.clear();
        stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
    }
};

// Many boards from the committed word lists of every language, several seeds each.
TEST_F(UtilTest, BoardsOfEveryLanguageKeepTheirPromises)
{
    const platform::Resources resursi(std::getenv("TESSARION_ASSETS"));
    for (const std::string jezik : {"EN", "NJ", "FR", "HR", "SR"}) {
        SCOPED_TRACE(jezik);
        SelectLanguage(jezik);
        Util ucitavanje;
        ASSERT_TRUE(ucitavanje.Ucitavanje(resursi)) << ucitavanje.greska;
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SeededRandom random(seed);
            Util util(random);
            std::set<std::string> since;
            for (int board = 0; board < 100; ++board) {
                // As in single player: the used words are cleared every 30 levels.
                if (board % 30 == 0) {
                    stanje().tabla.vecIzabraneRijeci.clear();
                    since.clear();
                }
                Tabla tabla;
                ASSERT_TRUE(util.IzborRijeci(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3, tabla)) << util.greska;
                ExpectValidBoard(tabla, util);
                for (const std::string* w : {&stanje().tabla.rijec1, &stanje().tabla.rijec2, &stanje().tabla.rijec3}) {
                    EXPECT_TRUE(since.insert(*w).second) << *w << " repeated before the used list was cleared";
                }
                if (HasFatalFailure()) {
                    return;
                }
            }
            EXPECT_TRUE(util.greska.empty()) << util.greska;
        }
    }
}

TEST_F(UtilTest, RelayingKeepsWordsAndFlagsAndMovesThePaths)
{
    SelectLanguage("HR");
    SeededRandom random(7);
    Util util(random);
    ASSERT_TRUE(util.UcitajListe(GeneratedList("HR", 30)));
    Tabla tabla;
    ASSERT_TRUE(util.IzborRijeci(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3, tabla));
    const std::string words[] = {stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3};
    const std::vector<std::string> used = stanje().tabla.vecIzabraneRijeci;
    stanje().tabla.rijec2Pog = true;
    int moved = 0;
    for (int i = 0; i < 20; ++i) {
        const std::vector<int> before = stanje().tabla.putRijeci1;
        tabla = util.IzmjesajSlova(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3);
        ExpectValidBoard(tabla, util);
        moved += stanje().tabla.putRijeci1 != before ? 1 : 0;
    }
    EXPECT_EQ(stanje().tabla.rijec1, words[0]);
    EXPECT_EQ(stanje().tabla.rijec2, words[1]);
    EXPECT_EQ(stanje().tabla.rijec3, words[2]);
    EXPECT_FALSE(stanje().tabla.rijec1Pog);
    EXPECT_TRUE(stanje().tabla.rijec2Pog);
    EXPECT_FALSE(stanje().tabla.rijec3Pog);
    EXPECT_EQ(stanje().tabla.vecIzabraneRijeci, used);
    EXPECT_GE(moved, 18);
}

// Nine letters need a start cell and eight accepted moves. The two refused draws are simply
// repeated, which is why ten directions are queued. Cell numbers are (row - 1) * 5 + column, so
// the walk ends at (2, 2), cell 7.
TEST_F(UtilTest, NineLettersFromACornerWithAnOffGridDrawRepeated)
{
    ScriptedRandom random;
    // The script is filled after this line, so util must be drawing from this same object, which
    // therefore has to outlive it.
    Util util(random);
    random.cell(1, 1)
        .then(1)      // up-left of the corner: not allowed, drawn again
        .then(6, 4)   // right to (1, 5)
        .then(6)      // off the grid
        .then(4)      // down to (2, 5)
        .then(2, 3);  // left to (2, 2)
    ASSERT_TRUE(util.UbaciRijec("POBJEDNIK"));
    EXPECT_EQ(util.rijecPut, (std::vector<int>{1, 2, 3, 4, 5, 10, 9, 8, 7}));
    EXPECT_EQ(util.mreza[2][2], "K");
    // Nothing is left over and no extra draw was asked for, as that would have thrown. The number
    // of draws is thus exact.
    EXPECT_EQ(random.left(), 0u);
}

// The start is drawn as row and column until it hits a free cell: (3, 3) is refused twice, then
// (4, 1) is cell 16. Direction 8 goes up to cell 11.
TEST_F(UtilTest, StartCellIsRedrawnUntilEmpty)
{
    ScriptedRandom random;
    Util util(random);
    util.mreza[3][3] = "X";
    random.cell(3, 3).cell(3, 3).cell(4, 1).then(8);
    ASSERT_TRUE(util.UbaciRijec("AB"));
    EXPECT_EQ(util.rijecPut, (std::vector<int>{16, 11}));
    EXPECT_EQ(random.left(), 0u);
}

TEST_F(UtilTest, DeadEndGivesUpAfter99DrawsAndTheNextAttemptStartsClean)
{
    SelectLanguage("EN");
    ScriptedRandom random;
    Util util(random);
    // Attempt 1: "ABC" fills (1,2), (2,2), (2,1); "DE" starts in the corner (1,1), whose three
    // neighbours are taken, so all 99 direction draws fail.
    random.cell(1, 2).then(4).then(2);
    random.cell(1, 1).then(4, 33).then(5, 33).then(6, 33);
    // Attempt 2, on a cleared grid.
    random.cell(5, 5).then(2).then(2);
    random.cell(1, 1).then(6);
    random.cell(3, 3);
    random.then(1, 25 - 6);  // fillers: entry 1 of the alphabet
    const Tabla tabla = util.IzmjesajSlova("ABC", "DE", "F");
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(util.brojPokusaja, 2);
    EXPECT_EQ(stanje().tabla.putRijeci1, (std::vector<int>{25, 24, 23}));
    EXPECT_EQ(stanje().tabla.putRijeci2, (std::vector<int>{1, 2}));
    EXPECT_EQ(stanje().tabla.putRijeci3, (std::vector<int>{13}));
    EXPECT_EQ(tabla[7], "B");  // a filler where attempt 1 had put its "B"
    EXPECT_EQ(tabla[6], "B");
    EXPECT_EQ(tabla[2], "E");
}

TEST_F(UtilTest, HundredFailedLayoutsBringNewWordsAndTheFailedOnesStayUsed)
{
    SelectLanguage("EN");
    ScriptedRandom random;
    Util util(random);
    (void)util.UcitajListe("ZEROWORDS\nFIRSTNINE\nOTHERNINE\nZEROSEV\nFIRSTSE\nOTHERSE\nZEROSI\nFIRSTS\nOTHERS\n");
    // First choice: entry 1 of the lists of 9, 7 and 6 letters.
    random.then(9).then(1).then(7).then(1).then(1);
    // 100 attempts whose first walk starts in the corner and keeps stepping off the grid.
    for (int attempt = 0; attempt < 100; ++attempt) {
        random.cell(1, 1).then(1, 99);
    }
    // Second choice: entry 2 of each list.
    random.then(9).then(2).then(7).then(2).then(2);
    // A layout that works: two snakes and a hook.
    random.cell(1, 1).then(6, 4).then(4).then(2, 3);
    random.cell(3, 1).then(6, 4).then(4).then(2);
    random.cell(4, 3).then(2, 2).then(4).then(6, 2);
    random.then(1, 3);  // fillers
    Tabla tabla;
    ASSERT_TRUE(util.IzborRijeci(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3, tabla));
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(util.brojPokusaja, 101);
    EXPECT_EQ(stanje().tabla.rijec1, "OTHERNINE");
    EXPECT_EQ(stanje().tabla.rijec2, "OTHERSE");
    EXPECT_EQ(stanje().tabla.rijec3, "OTHERS");
    EXPECT_EQ(stanje().tabla.vecIzabraneRijeci,
        (std::vector<std::string>{"FIRSTNINE", "FIRSTSE", "FIRSTS", "OTHERNINE", "OTHERSE", "OTHERS"}));
    EXPECT_EQ(stanje().tabla.putRijeci1, (std::vector<int>{1, 2, 3, 4, 5, 10, 9, 8, 7}));
    EXPECT_EQ(stanje().tabla.putRijeci2, (std::vector<int>{11, 12, 13, 14, 15, 20, 19}));
    EXPECT_EQ(stanje().tabla.putRijeci3, (std::vector<int>{18, 17, 16, 21, 22, 23}));
    ExpectValidBoard(tabla, util);
}

TEST_F(UtilTest, EntryZeroIsNeverChosenAndFillersNeverUseEntryZero)
{
    SelectLanguage("EN");
    SeededRandom random(11);
    Util util(random);
    // Two words per length: only entry 1 can ever be chosen, and "A" never fills.
    std::string text;
    for (int length = 4; length <= 9; ++length) {
        text += std::string(length, 'Q') + "\n" + std::string(length, 'A' + length) + "\n";
    }
    ASSERT_TRUE(util.UcitajListe(text));
    for (int board = 0; board < 50; ++board) {
        stanje().tabla.vecIzabraneRijeci.clear();
        Tabla tabla;
        ASSERT_TRUE(util.IzborRijeci(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3, tabla));
        for (const std::string* w : {&stanje().tabla.rijec1, &stanje().tabla.rijec2, &stanje().tabla.rijec3}) {
            EXPECT_EQ(w->find('Q'), std::string::npos) << *w;
        }
        EXPECT_EQ(std::count(tabla.begin(), tabla.end(), "A"), 0);
    }
}

// One faulty list with what loading and drawing should make of it. generated tells whether a board
// still comes out.
struct DataErrorCase {
    const char* name;
    std::string list;
    std::vector<std::string> used;
    bool generated;
    const char* loadError;  // part of the error reported by loading, or "" for none
    const char* drawError;  // part of the last error reported by drawing
};

// Found by GoogleTest through the parameter's type; without it a failing case would not be printed
// by its name.
void PrintTo(const DataErrorCase& c, std::ostream* os) { *os << c.name; }

class UtilDataErrorTest : public UtilTest, public ::testing::WithParamInterface<DataErrorCase> {};

// Lists that would make a draw loop for ever: the board still comes, and the fault is reported.
TEST_P(UtilDataErrorTest, DrawEndsAndReports)
{
    const DataErrorCase& c = GetParam();
    SelectLanguage("EN");
    SeededRandom random(3);
    Util util(random);
    EXPECT_EQ(util.UcitajListe(c.list), std::string(c.loadError).empty());
    EXPECT_NE(util.greska.find(c.loadError), std::string::npos) << util.greska;
    util.greska.clear();
    stanje().tabla.vecIzabraneRijeci = c.used;
    for (int board = 0; board < 5; ++board) {
        Tabla tabla;
        stanje().tabla.rijec1 = "UNCHANGED";
        const bool made = util.IzborRijeci(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3, tabla);
        ASSERT_EQ(made, c.generated) << util.greska;
        if (made) {
            ExpectValidBoard(tabla, util);
            const std::set<std::string> distinct{stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3};
            EXPECT_EQ(distinct.size(), 3u);
        } else {
            EXPECT_EQ(stanje().tabla.rijec1, "UNCHANGED");
        }
    }
    EXPECT_NE(util.greska.find(c.drawError), std::string::npos) << util.greska;
}

// Each word is a repeated letter, from B on, with a last letter that marks the length: Words(7, 2)
// gives BBBBBBH and CCCCCCH. No word occurs twice, and the B word is entry 0 of its list, so count
// - 1 words are usable.
std::string Words(int length, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::string(length - 1, 'B' + i) + static_cast<char>('A' + length) + "\n";
    }
    return text;
}

// The generator at the end names each case after its name field, which may therefore hold only
// characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Lists, UtilDataErrorTest,
    ::testing::Values(
        // No 9-letter words: lengths 7 + 7 + 8 and others still make boards.
        DataErrorCase{"NoLength9", Words(4, 5) + Words(5, 5) + Words(6, 5) + Words(7, 9) + Words(8, 9) + "ONLYONEWO\n",
            {}, true, "fewer than two words of length 9", ""},
        // Three usable words of each length and they run out after a board or two: the used list
        // is cleared and boards go on.
        DataErrorCase{"AllWordsUsed", Words(4, 4) + Words(5, 4) + Words(6, 4) + Words(7, 4) + Words(8, 4) + Words(9, 4),
            {}, true, "", "the used words are cleared"},
        // Every usable word already used before the first board.
        DataErrorCase{"UsedFromTheStart", Words(7, 2) + Words(8, 3) + Words(6, 2) + Words(4, 2) + Words(5, 2) + Words(9, 2),
            {"CCCCCCH", "CCCCCCCI", "DDDDDDDI", "CCCCCG", "CCCE", "CCCCF", "CCCCCCCCJ"}, true, "",
            "the used words are cleared"},
        // A missing word list: nothing to choose from.
        DataErrorCase{"NoList", "", {}, false, "fewer than two words of length 9", "cannot give three words"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UtilTest, NoAlphabetIsReportedNotDrawnFrom)
{
    SelectLanguage("EN");
    stanje().tabla.alfabet = {"A"};
    Util util;
    ASSERT_TRUE(util.UcitajListe(GeneratedList("EN", 5)));
    Tabla tabla;
    EXPECT_FALSE(util.IzborRijeci(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3, tabla));
    EXPECT_NE(util.greska.find("alphabet of language EN"), std::string::npos) << util.greska;
}

TEST_F(UtilTest, ListsSortByCharactersNotBytesAndKeepFileOrder)
{
    stanje().tabla.jezik = "NJ";
    Util util;
    EXPECT_FALSE(util.UcitajListe("ÄPFEL\nHAUS\nKUЋA\nAB\nSTRAßE\nÖL\nGRÜN\nLANGESWORT\nBAUM\r\n\n"));
    EXPECT_EQ(stanje().tabla.pitanje4, (std::vector<std::string>{"HAUS", "KUЋA", "GRÜN"}));
    EXPECT_EQ(stanje().tabla.pitanje5, (std::vector<std::string>{"ÄPFEL", "BAUM\r"}));  // lines are not trimmed
    EXPECT_EQ(stanje().tabla.pitanje6, (std::vector<std::string>{"STRAßE"}));
    EXPECT_TRUE(stanje().tabla.pitanje9.empty());
    EXPECT_NE(util.greska.find("\"bazaNJ\" has fewer than two words of length"), std::string::npos);
}

// In the stored form the digits 1, 2 and 3 stand for LJ, NJ and DŽ, so that such a letter takes
// one tile. Other characters pass through, including the Cyrillic Љ, which is a single letter
// already.
TEST(ZamjenaSlova, GivesTheDisplayForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1UBAV", "LJUBAV"},
        {"KO2", "KONJ"},
        {"3EP", "DŽEP"},
        {"PRIJATE1", "PRIJATELJ"},
        {"1U3I2A", "LJUDŽINJA"},
        {"ČAŠA", "ČAŠA"},
        {"ЉУБАВ", "ЉУБАВ"},
        {"", ""},
    };
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(Util::ZamjenaSlova(stored), shown) << stored;
    }
}

TEST_F(UtilTest, CroatianDigraphWordIsFiveTilesAndMatchesByLetters)
{
    SelectLanguage("HR");
    SeededRandom random(5);
    Util util(random);
    stanje().tabla.rijec1 = "POBJEDNIK";
    stanje().tabla.rijec2 = "PRIJATE1";
    stanje().tabla.rijec3 = "1UBAV";
    const Tabla tabla = util.IzmjesajSlova(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3);
    ASSERT_EQ(stanje().tabla.putRijeci3.size(), 5u);
    EXPECT_EQ(Util::ZamjenaSlova(tabla[stanje().tabla.putRijeci3[0]]), "LJ");
    EXPECT_EQ(utf8::length(Util::ZamjenaSlova(stanje().tabla.rijec3)), 6u);

    std::string traced;
    for (int cell : stanje().tabla.putRijeci3) {
        traced += Util::ZamjenaSlova(tabla[cell]);
    }
    EXPECT_EQ(traced, "LJUBAV");
    EXPECT_EQ(Util::ProvjeriRezultat(traced), 3);
    EXPECT_TRUE(stanje().tabla.rijec3Pog);
    EXPECT_EQ(Util::ProvjeriRezultat(traced), 0);  // found before: nothing changes
    EXPECT_FALSE(stanje().tabla.rijec1Pog || stanje().tabla.rijec2Pog);

    // Separate L and J tiles spell the same letters.
    stanje().tabla.rijec3Pog = false;
    std::string separate;
    for (const char* tile : {"L", "J", "U", "B", "A", "V"}) {
        separate += tile;
    }
    EXPECT_EQ(Util::ProvjeriRezultat(separate), 3);
    EXPECT_EQ(Util::ProvjeriRezultat("PRIJATELJ"), 2);
    EXPECT_EQ(Util::ProvjeriRezultat("PRIJATE1"), 0);  // the stored form is never what a trace shows
    EXPECT_EQ(Util::ProvjeriRezultat("POBJEDNI"), 0);
    EXPECT_EQ(Util::ProvjeriRezultat(""), 0);
    EXPECT_EQ(Util::ProvjeriRezultat("POBJEDNIK"), 1);
}

// Each of the three words scores once: traced again it gives 0 and leaves every flag as it was.
TEST_F(UtilTest, EveryWordTracedAgainScoresNothing)
{
    SelectLanguage("EN");
    stanje().tabla.rijec1 = "GARDEN";
    stanje().tabla.rijec2 = "PLANET";
    stanje().tabla.rijec3 = "RIVER";
    bool* const pogodjena[] = {&stanje().tabla.rijec1Pog, &stanje().tabla.rijec2Pog, &stanje().tabla.rijec3Pog};
    const std::string rijeci[] = {"GARDEN", "PLANET", "RIVER"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rijeci[i]);
        stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
        EXPECT_EQ(Util::ProvjeriRezultat(rijeci[i]), i + 1);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(*pogodjena[j], j == i);
        EXPECT_EQ(Util::ProvjeriRezultat(rijeci[i]), 0);  // found before
        for (int j = 0; j < 3; ++j) EXPECT_EQ(*pogodjena[j], j == i);
    }
}

// The destination starts longer than the source, so leftover elements would show; an empty source
// must empty it.
TEST(KopirajListu, ReplacesTheDestination)
{
    std::vector<int> dest{9, 9, 9, 9};
    Util::KopirajListu({3, 4}, dest);
    EXPECT_EQ(dest, (std::vector<int>{3, 4}));
    Util::KopirajListu({}, dest);
    EXPECT_TRUE(dest.empty());
}

}  // namespace
