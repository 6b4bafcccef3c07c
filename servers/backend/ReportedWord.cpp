// The checks of a reported word.
#include "ReportedWord.h"

#include <array>

namespace tessarion::backend {

namespace {

struct Alphabet {
    std::string_view language;
    std::string_view letters;  // UTF-8, each letter once
};

// The letters of each language's word lists.
constexpr std::array<Alphabet, 5> alphabets{{
    {"en", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"nj", "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜß"},
    {"fr", "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÂÇÈÉÊËÎÏÔÛÜ"},
    {"hr", "123ABCDEFGHIJKLMNOPRSTUVZĆČĐŠŽ"},
    {"sr", "ЂЈЉЊЋЏАБВГДЕЖЗИКЛМНОПРСТУФХЦЧШ"},
}};

constexpr std::size_t shortestWord = 4;
constexpr std::size_t longestWord = 9;

// The length of the UTF-8 sequence that begins with lead, 0 for a byte that cannot begin one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    return 0;  // no letter of the alphabets takes four bytes
}

}  // namespace

bool isReportReason(std::string_view reason) { return reason == "uvredljiva" || reason == "nijeRijec"; }

bool isWordOf(std::string_view language, std::string_view word)
{
    const Alphabet* alphabet = nullptr;
    for (const Alphabet& a : alphabets) {
        if (a.language == language) alphabet = &a;
    }
    if (!alphabet || word.size() > longestWord * 3) return false;
    std::size_t letters = 0;
    for (std::size_t i = 0; i < word.size(); ++letters) {
        const std::size_t n = sequenceLength(static_cast<unsigned char>(word[i]));
        if (n == 0 || i + n > word.size()) return false;
        const std::string_view letter = word.substr(i, n);
        // A whole letter of the alphabet: found at a letter's start, so a trailing byte cannot match.
        bool known = false;
        for (std::size_t j = 0; j < alphabet->letters.size();) {
            const std::size_t m = sequenceLength(static_cast<unsigned char>(alphabet->letters[j]));
            if (alphabet->letters.substr(j, m) == letter) known = true;
            j += m;
        }
        if (!known) return false;
        i += n;
    }
    return letters >= shortestWord && letters <= longestWord;
}

}  // namespace tessarion::backend
