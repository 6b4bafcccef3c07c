// Word-list fixtures for board tests: small generated lists in any of the five alphabets.
#pragma once

#include "core/Stanje.h"
#include "localization/Jezik.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// Words of the given length built from the letters of an alphabet (entry 0 included), all distinct.
inline std::vector<std::string> GeneratedWords(const std::vector<std::string>& alfabet, int length, int count,
    unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<std::size_t> letter(0, alfabet.size() - 1);
    std::vector<std::string> words;
    while (static_cast<int>(words.size()) < count) {
        std::string word;
        for (int i = 0; i < length; ++i) {
            word += alfabet[letter(gen)];
        }
        if (std::find(words.begin(), words.end(), word) == words.end()) {
            words.push_back(word);
        }
    }
    return words;
}

// A word-list text with `count` words of every length 4 to 9 in the language's alphabet.
inline std::string GeneratedList(const std::string& jezik, int count)
{
    std::string text;
    for (int length = 4; length <= 9; ++length) {
        for (const std::string& word : GeneratedWords(*Jezik::Alfabet(jezik), length, count, length * 7919u)) {
            text += word + "\n";
        }
    }
    return text;
}

// Sets the language, its alphabet and an empty used-word list; found flags cleared.
inline void SelectLanguage(const std::string& jezik)
{
    stanje().tabla.jezik = jezik;
    stanje().tabla.alfabet = *Jezik::Alfabet(jezik);
    stanje().tabla.vecIzabraneRijeci.clear();
    stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
}
