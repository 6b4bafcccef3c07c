// Language switch: alphabets, flags, the translation table and the hub notice.
#include "localization/Jezik.h"

#include "core/Stanje.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using Table = std::unordered_map<std::string, std::string>;

// Each line is code|key|text. The HR lines cover the odd cases: a fourth field is ignored, a
// repeated key loses to the first, a line with only two fields is skipped, the lower-case code
// does not match, and spaces around the text are kept. The last line has an empty text and no line
// break, yet still makes an entry.
const char* const kPrevod =
    "EN|Single.Nivo|Level\n"
    "HR|Single.Nivo|Razina\n"
    "\n"
    "NJ|Single.Nivo|Stufe\n"
    "EN|Sve.Da|Yes\n"
    "HR|Sve.Da|Da|extra fields are ignored\n"
    "HR|Sve.Da|Repeated key\n"
    "HR|Kratka\n"
    "hr|Sve.Ne|wrong case of the code\n"
    "HR|Sve.Ne| Ne \n"
    "HR|Prazno|";

class JezikTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Jezik::postaviZastavu = [this](int zastava) { zastave.push_back(zastava); };
        Jezik::posaljiNaServer = [this](const std::string& poruka) { poslano.push_back(poruka); };
        stanje().veza.serverPovezan = false;
    }
    void TearDown() override
    {
        Jezik::postaviZastavu = nullptr;
        Jezik::posaljiNaServer = nullptr;
        stanje().veza.serverPovezan = false;
    }

    std::vector<int> zastave;
    std::vector<std::string> poslano;
};

TEST_F(JezikTest, SwitchingReplacesTheWholeTableAndTheAlphabet)
{
    stanje().tabla.jezik = "EN";
    Jezik::PostaviJezik(kPrevod);
    EXPECT_EQ(stanje().tabla.prevod, (Table{{"Single.Nivo", "Level"}, {"Sve.Da", "Yes"}}));
    EXPECT_EQ(stanje().tabla.alfabet.size(), 26u);

    stanje().tabla.jezik = "HR";
    Jezik::PostaviJezik(kPrevod);
    // Nothing English is left; the first of two equal keys wins, nothing is trimmed.
    EXPECT_EQ(stanje().tabla.prevod,
        (Table{{"Single.Nivo", "Razina"}, {"Sve.Da", "Da"}, {"Sve.Ne", " Ne "}, {"Prazno", ""}}));
    EXPECT_EQ(stanje().tabla.alfabet, *Jezik::Alfabet("HR"));
    EXPECT_EQ(stanje().tabla.alfabet.size(), 30u);
    EXPECT_EQ(zastave, (std::vector<int>{0, 4}));
    EXPECT_TRUE(poslano.empty());  // no presence connection
}

TEST_F(JezikTest, UnknownCodeKeepsTheAlphabetAndFlag)
{
    stanje().tabla.jezik = "SR";
    Jezik::PostaviJezik(kPrevod);
    stanje().tabla.jezik = "XX";
    Jezik::PostaviJezik(kPrevod);
    EXPECT_EQ(stanje().tabla.alfabet, *Jezik::Alfabet("SR"));
    EXPECT_TRUE(stanje().tabla.prevod.empty());
    EXPECT_EQ(zastave, (std::vector<int>{3}));
}

TEST_F(JezikTest, TellsTheHubOnlyWhenConnected)
{
    stanje().tabla.jezik = "FR";
    Jezik::PostaviJezik(kPrevod);
    stanje().veza.serverPovezan = true;
    stanje().tabla.jezik = "NJ";
    Jezik::PostaviJezik(kPrevod);
    EXPECT_EQ(poslano, (std::vector<std::string>{"BINJ"}));
    EXPECT_EQ(stanje().tabla.prevod, (Table{{"Single.Nivo", "Stufe"}}));
}

TEST(JezikAlfabet, LettersAndFlagsOfEveryLanguage)
{
    struct Case {
        const char* kod;
        std::size_t size;
        const char* first;
        const char* last;
        int zastava;
    };
    // Letters are stored as strings, so the sizes count letters and not bytes; "ß" is one entry of
    // several bytes.
    const Case cases[] = {
        {"EN", 26, "A", "Z", 0},
        {"NJ", 30, "A", "ß", 1},
        {"FR", 26, "A", "Z", 2},
        {"SR", 30, "А", "Ш", 3},
        {"HR", 30, "A", "Ž", 4},
    };
    for (const Case& c : cases) {
        const std::vector<std::string>* alfabet = Jezik::Alfabet(c.kod);
        ASSERT_NE(alfabet, nullptr) << c.kod;
        EXPECT_EQ(alfabet->size(), c.size) << c.kod;
        EXPECT_EQ(alfabet->front(), c.first) << c.kod;
        EXPECT_EQ(alfabet->back(), c.last) << c.kod;
        EXPECT_EQ(Jezik::IndeksZastave(c.kod), c.zastava);
    }
    // Codes are matched with their case, and an unknown one gives a null pointer, or -1 for the
    // flag.
    EXPECT_EQ(Jezik::Alfabet("en"), nullptr);
    EXPECT_EQ(Jezik::IndeksZastave("XX"), -1);
    // Croatian digraphs in stored form, each after the letter it follows in the alphabet.
    const std::vector<std::string>& hr = *Jezik::Alfabet("HR");
    // In the Croatian alphabet index 6 is the place of Dž after D, 16 that of Lj after L, and 19
    // that of Nj after N.
    EXPECT_EQ(hr[6], "3");
    EXPECT_EQ(hr[16], "1");
    EXPECT_EQ(hr[19], "2");
    EXPECT_EQ((*Jezik::Alfabet("SR"))[0], "\u0410");  // Cyrillic, not Latin A
}

TEST_F(JezikTest, ReadsTheTranslationResource)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("jezik_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Prevod") << kPrevod;
    stanje().tabla.jezik = "EN";
    Jezik::PostaviJezik(platform::Resources(dir));
    EXPECT_EQ(stanje().tabla.prevod, (Table{{"Single.Nivo", "Level"}, {"Sve.Da", "Yes"}}));

    // Without the resource the table is empty, the alphabet still switches.
    std::filesystem::remove(dir / "Prevod");
    stanje().tabla.jezik = "HR";
    Jezik::PostaviJezik(platform::Resources(dir));
    EXPECT_TRUE(stanje().tabla.prevod.empty());
    EXPECT_EQ(stanje().tabla.alfabet.size(), 30u);
    std::filesystem::remove_all(dir);
}

TEST_F(JezikTest, TextOfAKeyWithItsPlaceholderFilled)
{
    stanje().tabla.prevod = {{"Pregled.Ja", "You: {s} s"}, {"Pregled.Niko", "Nobody found it"}};
    EXPECT_EQ(Jezik::Tekst("Pregled.Ja", "{s}", "12"), "You: 12 s");
    EXPECT_EQ(Jezik::Tekst("Pregled.Niko", "{s}", "12"), "Nobody found it") << "no placeholder, nothing replaced";
    EXPECT_EQ(Jezik::Tekst("Pregled.Ja"), "You: {s} s");
    EXPECT_EQ(Jezik::Tekst("Nema.Kljuca", "{s}", "3"), "Nema.Kljuca") << "a missing key shows as itself";
    stanje().tabla.prevod.clear();
}

}  // namespace
