// The body of "getPoeni.php" read into the leaderboard's rows: "own points|own second#n#id|points|second|avatar#...".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TabelaOdgovor {
    // More rows than this are cut.
    static constexpr int najviseRedova = 100;

    struct Red {
        std::string id, poeni, pobjede, slika;
    };
    std::string mojiPoeni, mojNivo;
    std::vector<Red> redovi;

    // Nothing when the body does not follow the format: fewer parts than its count says, a count that is no
    // decimal number, a row without its four fields.
    static std::optional<TabelaOdgovor> Citaj(std::string_view tijelo);
};
