// Reading a leaderboard answer.
#include "social/TabelaOdgovor.h"

#include "base/ParseNumber.h"

namespace {
std::vector<std::string_view> Podijeli(std::string_view tekst, char znak, std::size_t najvise)
{
    std::vector<std::string_view> dijelovi;
    for (std::size_t p = 0; dijelovi.size() < najvise;) {
        const std::size_t k = tekst.find(znak, p);
        dijelovi.push_back(tekst.substr(p, k == std::string_view::npos ? std::string_view::npos : k - p));
        if (k == std::string_view::npos) break;
        p = k + 1;
    }
    return dijelovi;
}
}  // namespace

std::optional<TabelaOdgovor> TabelaOdgovor::Citaj(std::string_view tijelo)
{
    // Two heads and at most the rows kept; the rest of a huge body is never split.
    const std::vector<std::string_view> dijelovi = Podijeli(tijelo, '#', najviseRedova + 2);
    if (dijelovi.size() < 2) return std::nullopt;
    const std::optional<int> procitano = base::parseNumber<int>(dijelovi[1]);
    if (!procitano || *procitano < 0) return std::nullopt;
    const int n = std::min(*procitano, najviseRedova);
    if (dijelovi.size() < static_cast<std::size_t>(n) + 2) return std::nullopt;
    TabelaOdgovor o;
    const std::vector<std::string_view> moj = Podijeli(dijelovi[0], '|', 2);
    o.mojiPoeni = moj[0];
    if (moj.size() > 1) o.mojNivo = moj[1];
    for (int i = 0; i < n; ++i) {
        const std::vector<std::string_view> f = Podijeli(dijelovi[i + 2], '|', 5);
        if (f.size() != 4) return std::nullopt;
        o.redovi.push_back({std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3])});
    }
    return o;
}
