// A board made by hand for the round start tests: the letters A to Y laid row by row in a snake (right,
// then left, ...), and the three words along it, so that a broken board can differ from the whole one in
// one fault.
#pragma once

#include <array>
#include <string>
#include <vector>

struct RucnaTabla {
    static constexpr int zmija[25] = {1, 2, 3, 4, 5, 10, 9, 8, 7, 6, 11, 12, 13, 14, 15, 20, 19, 18, 17, 16,
        21, 22, 23, 24, 25};
    std::string slova = Slova();
    std::array<std::string, 3> rijeci{"ABCDEFG", "HIJKLMN", "OPQRSTUV"};
    std::array<std::vector<int>, 3> putevi{std::vector<int>(zmija, zmija + 7),
        std::vector<int>(zmija + 7, zmija + 14), std::vector<int>(zmija + 14, zmija + 22)};

    static std::string Slova()
    {
        std::string s(25, ' ');
        for (int i = 0; i < 25; ++i)
            s[static_cast<std::size_t>(zmija[i] - 1)] = static_cast<char>('A' + i);
        return s;
    }
    static std::string Polja(const std::vector<int>& put)
    {
        std::string s;
        for (int k : put)
            s += "|" + std::to_string(k);
        return s;
    }
};
