// Checks of the committed word lists: playable words only (4 to 9 tiles, letters of the
// language), enough of each length for the game's draws, no blocklisted word, Croatian digraphs
// in stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "DataFiles.h"

#ifndef TESSARION_WORDLIST_TOOLS
#error "TESSARION_WORDLIST_TOOLS must name the folder with the blocklists"
#endif

namespace {

// Runs the same checks over one word list per language and adds two tests of its own for pattern
// matching and Croatian spelling. A Language entry supplies the test parameter: its code picks the
// list and the blocklist files, its letters decide which characters a word may hold. Words are
// compared in the form they are stored in, upper case and with digits for the Croatian digraphs,
// so blocklist entries are brought into that form before matching. Word length is counted in UTF-8
// characters, one per tile.
struct Language {
    // Used as written for the list ("bazaEN") and the test name, in lower case for the blocklist
    // files, and compared with "HR" to switch on the digraph form.
    const char* code;
    // Board alphabet in its fixed order; "1", "2", "3" are the Croatian LJ, NJ, DŽ tiles.
    const char* alphabet;
    // Further letters hidden words may carry (French accents), never used as fillers.
    const char* wordLetters;
};

// gtest finds this through the namespace of Language, so it must stay beside the struct; without
// it a failing parameter would be printed as raw bytes.
void PrintTo(const Language& lang, std::ostream* out) { *out << lang.code; }

// Letters splits these strings at spaces, so each letter needs a space on both sides of it inside
// the list. Only upper case is listed, which makes a lower-case letter in a word a fault.
const Language kLanguages[] = {
    {"EN", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z", ""},
    {"NJ", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z Ä Ö Ü ß", ""},
    {"FR", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z", "À Â Ç É È Ê Ë Î Ï Ô Œ Ù Û Ü Ÿ"},
    {"HR", "A B C Č Ć D 3 Đ E F G H I J K L 1 M N 2 O P R S Š T U V Z Ž", ""},
    {"SR", "А Б В Г Д Ђ Е Ж З И Ј К Л Љ М Н Њ О П Р С Т Ћ У Ф Х Ц Ч Џ Ш", ""},
};

// Tiles, not letters: "drolja" has six letters but is stored as DRO1A, five tiles.
constexpr std::size_t kMinTiles = 4;
constexpr std::size_t kMaxTiles = 9;
constexpr int kMinWordsPerLength = 1000;

std::set<std::string> Letters(const Language& lang)
{
    std::set<std::string> letters;
    for (const char* list : {lang.alphabet, lang.wordLetters}) {
        std::istringstream in(list);
        // Extraction with >> skips blanks, so an empty wordLetters adds nothing.
        for (std::string letter; in >> letter;) letters.insert(letter);
    }
    return letters;
}

// Croatian stored form of an upper-case word: LJ, NJ, DŽ become 1, 2, 3.
std::string CroatianStored(std::string word)
{
    for (auto [pair, digit] : {std::pair{"DŽ", "3"}, {"LJ", "1"}, {"NJ", "2"}}) {
        // The length is measured because DŽ takes three bytes in UTF-8 and LJ and NJ two. Each
        // replacement removes a pair and puts in a digit, which cannot form a new pair, so the
        // search ends.
        for (std::size_t at; (at = word.find(pair)) != std::string::npos;) word.replace(at, std::string(pair).size(), digit);
    }
    return word;
}

// One blocklist entry: WORD matches the whole word, PREFIX* its start, *SUFFIX its end, *PART* anywhere.
struct Pattern {
    bool anyStart = false;
    bool anyEnd = false;
    // The entry without its stars, in the same form as the stored words.
    std::string part;

    bool Matches(const std::string& word) const
    {
        // Both stars must be tested first; otherwise a *PART* entry would be handled as a mere
        // prefix.
        if (anyStart && anyEnd) return word.find(part) != std::string::npos;
        if (anyEnd) return word.starts_with(part);
        if (anyStart) return word.ends_with(part);
        return word == part;
    }
};

Pattern ParsePattern(const std::string& entry, std::string_view code)
{
    Pattern p;
    p.anyStart = entry.starts_with('*');
    // A lone "*" counts as a leading star only, so the same character is not taken off twice.
    p.anyEnd = entry.size() > 1 && entry.ends_with('*');
    // The flags count as 0 or 1: "drolj*" gives 6 - 0 - 1 = 5 characters, "drolj", which the next
    // line turns into DRO1.
    std::string core = entry.substr(p.anyStart, entry.size() - p.anyStart - p.anyEnd);
    // Upper-casing comes first because CroatianStored looks for upper-case pairs only.
    p.part = code == "HR" ? CroatianStored(data::Upper(core)) : data::Upper(core);
    return p;
}

std::vector<Pattern> LoadBlocklist(const Language& lang)
{
    std::string code = lang.code;
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    // The reviewed blocklist, and for some languages the words a dictionary labels vulgar or a slur.
    std::vector<Pattern> patterns;
    for (const char* kind : {"/blocklist-", "/labelled-"}) {
        std::optional<std::string> text = data::ReadFile(std::string(TESSARION_WORDLIST_TOOLS) + kind + code + ".txt");
        // Either file may be absent. A language with no entries at all gets an empty list, which
        // HoldsNoBlocklistedWord refuses.
        if (!text) continue;
        for (std::string line : data::Lines(*text)) {
            // On a blank line the search returns npos and everything is erased. The next line then
            // gets npos + 1, which wraps to 0, a valid position in the empty string.
            line.erase(0, line.find_first_not_of(" \t\r"));
            line.erase(line.find_last_not_of(" \t\r") + 1);
            // "#" starts a comment only as the first character after the blanks; later in a line
            // it is part of the entry.
            if (!line.empty() && line[0] != '#') patterns.push_back(ParsePattern(line, lang.code));
        }
    }
    return patterns;
}

class WordListTest : public testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        std::optional<std::string> text = data::ReadFile(data::AssetPath(std::string("baza") + GetParam().code));
        ASSERT_TRUE(text) << "cannot read " << data::AssetPath(std::string("baza") + GetParam().code);
        words = data::Lines(*text);
    }

    std::vector<std::string> words;
};

TEST_P(WordListTest, EveryLineIsAPlayableWordOnce)
{
    const std::set<std::string> letters = Letters(GetParam());
    std::set<std::string> seen;
    // Faults are gathered and reported in one failure, so a badly broken list does not flood the
    // output.
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::string where = "line " + std::to_string(i + 1) + " \"" + word + "\": ";
        std::optional<std::vector<std::string>> chars = data::Characters(word);
        if (!chars) {
            faults.push_back(where + "not UTF-8");
        } else if (chars->size() < kMinTiles || chars->size() > kMaxTiles) {
            faults.push_back(where + std::to_string(chars->size()) + " tiles");
        } else if (auto bad = std::find_if(chars->begin(), chars->end(), [&](const std::string& c) { return !letters.contains(c); });
                   bad != chars->end()) {
            faults.push_back(where + "letter \"" + *bad + "\" is not of the language");
        }
        // Outside the chain above, so a word that is already faulty is still checked for
        // repetition.
        if (!seen.insert(word).second) faults.push_back(where + "repeated");
    }
    // The message is built only on failure, when faults has a first element; front() on an empty
    // vector would be undefined.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
}

TEST_P(WordListTest, AtLeastAThousandWordsOfEachLength)
{
    std::map<std::size_t, int> count;
    for (const std::string& word : words) {
        // Undecodable words have no tile count and are left out; EveryLineIsAPlayableWordOnce
        // reports them.
        if (std::optional<std::vector<std::string>> chars = data::Characters(word)) ++count[chars->size()];
    }
    for (std::size_t tiles = kMinTiles; tiles <= kMaxTiles; ++tiles) {
        // A length with no words reads as 0 and fails instead of being skipped.
        EXPECT_GE(count[tiles], kMinWordsPerLength) << tiles << "-tile words";
    }
}

TEST_P(WordListTest, HoldsNoBlocklistedWord)
{
    const std::vector<Pattern> blocklist = LoadBlocklist(GetParam());
    // An empty blocklist would let every word pass, so it counts as a failure.
    ASSERT_FALSE(blocklist.empty()) << "no blocklist for " << GetParam().code;
    std::vector<std::string> hits;
    for (const std::string& word : words) {
        for (const Pattern& p : blocklist) {
            if (p.Matches(word)) hits.push_back(word + " (" + p.part + ")");
        }
    }
    EXPECT_TRUE(hits.empty()) << hits.size() << " blocklisted words, first: " << hits.front();
}

// The code becomes the last part of the test name, so it has to be unique and made of characters
// gtest allows there.
INSTANTIATE_TEST_SUITE_P(AllLanguages, WordListTest, testing::ValuesIn(kLanguages),
    [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.code); });

// The blocklist check is only as good as its matching, so pin that down.
TEST(BlocklistPattern, MatchesByItsStars)
{
    struct Case {
        const char* entry;
        const char* code;
        const char* word;
        bool match;
    };
    // Words stand here as in the lists: "drolj*" becomes DRO1, which matches DRO1A but not DROLJA.
    // "scheiß*" shows that ß survives the upper-casing, and the last row that an entry without
    // stars leaves longer words alone.
    const Case cases[] = {
        {"shit", "EN", "SHIT", true},
        {"shit", "EN", "SHITS", false},
        {"shit*", "EN", "SHITTY", true},
        {"shit*", "EN", "BULLSHIT", false},
        {"*shit", "EN", "BULLSHIT", true},
        {"*fuck*", "EN", "MOTHERFUCKER", true},
        {"scheiß*", "NJ", "SCHEIßE", true},
        {"kurv*", "HR", "KURVA", true},
        {"drolj*", "HR", "DRO1A", true},
        {"drolj*", "HR", "DROLJA", false},
        {"курв*", "SR", "КУРВА", true},
        {"*јеб*", "SR", "ЗАЈЕБАТИ", true},
        {"enculé*", "FR", "ENCULÉ", true},
        {"anal", "EN", "ANALYST", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePattern(c.entry, c.code).Matches(c.word), c.match) << c.entry << " vs " << c.word;
    }
}

// LJ, NJ and DŽ are single tiles in stored form; they stay two letters only where a prefix
// meets a root (in-jekcija, pod-župan).
TEST(CroatianWordList, StoresDigraphsAsDigits)
{
    std::optional<std::string> text = data::ReadFile(data::AssetPath("bazaHR"));
    ASSERT_TRUE(text);
    // Stems in which NJ or DŽ rightly stays two letters. None holds LJ, so an LJ in letters is
    // always reported.
    const char* seams[] = {"INJEK", "KONJUG", "KONJUNK", "KONJUKC", "KONJUKT", "IZVANJEZ", "NADŽIV",
        "NADŽUP", "PODŽANR", "PODŽUP", "ODŽIV", "PREDŽID", "PREDŽIV"};
    std::map<std::string, int> withDigit;
    std::vector<std::string> unconverted;
    for (const std::string& word : data::Lines(*text)) {
        // Adds 0 or 1, so a word counts once per digit however often the digit occurs in it.
        for (const char* digit : {"1", "2", "3"}) withDigit[digit] += word.find(digit) != std::string::npos;
        std::string rest = word;
        for (const char* seam : seams) {
            // The seam is replaced by "_" rather than cut out, so that the letters on either side
            // cannot meet and form a new pair. INJEKCIJA becomes _CIJA and passes.
            if (std::size_t at = rest.find(seam); at != std::string::npos) rest.replace(at, std::string(seam).size(), "_");
        }
        if (rest.find("LJ") != std::string::npos || rest.find("NJ") != std::string::npos || rest.find("DŽ") != std::string::npos) {
            unconverted.push_back(word);
        }
    }
    EXPECT_TRUE(unconverted.empty()) << unconverted.size() << " words with a digraph in letters, first: " << unconverted.front();
    // Guards against a list that passes only because it has no digraph words: each digit must
    // occur in at least 51 words.
    for (const char* digit : {"1", "2", "3"}) EXPECT_GT(withDigit[digit], 50) << "words with tile " << digit;
}

}  // namespace
