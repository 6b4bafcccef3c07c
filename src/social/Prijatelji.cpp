// Reading the friends list and the players online.
#include "social/Prijatelji.h"

#include <unordered_set>

namespace Prijatelji {

namespace {
std::vector<std::string> Podijeli(std::string_view tekst, char znak, std::size_t najvise)
{
    std::vector<std::string> dijelovi;
    for (std::size_t pocetak = 0; pocetak <= tekst.size() && dijelovi.size() < najvise;) {
        const std::size_t kraj = tekst.find(znak, pocetak);
        const std::string_view dio = tekst.substr(pocetak, kraj == std::string_view::npos ? std::string_view::npos : kraj - pocetak);
        dijelovi.emplace_back(dio);
        if (kraj == std::string_view::npos) break;
        pocetak = kraj + 1;
    }
    return dijelovi;
}
}  // namespace

std::pair<std::string, std::string> Unos(std::string_view unos)
{
    const std::size_t h = unos.find('#');
    if (h == std::string_view::npos) return {std::string(unos), std::string()};
    return {std::string(unos.substr(0, h)), std::string(unos.substr(h + 1))};
}

std::vector<std::string> CitajListu(std::string_view tijelo)
{
    if (tijelo.empty()) return {};
    tijelo.remove_suffix(1);
    std::vector<std::string> lista;
    for (std::string& unos : Podijeli(tijelo, '|', najviseUnosa * 4)) {
        if (unos.empty()) continue;
        lista.push_back(std::move(unos));
        if (lista.size() == najviseUnosa) break;
    }
    return lista;
}

std::vector<FBPrijatelji> Redoslijed(const std::vector<std::string>& lista, const std::vector<std::string>& online)
{
    // The last piece of the online list is never an id.
    std::unordered_set<std::string_view> naMrezi;
    for (std::size_t i = 0; i + 1 < online.size(); ++i) naMrezi.insert(online[i]);
    std::unordered_set<std::string> vidjeni;
    std::vector<FBPrijatelji> prvi, ostali;
    for (const std::string& unos : lista) {
        auto [ime, slika] = Unos(unos);
        if (!vidjeni.insert(ime).second) continue;
        FBPrijatelji p{unos, std::move(slika), naMrezi.contains(ime)};
        (p.isOnline ? prvi : ostali).push_back(std::move(p));
    }
    prvi.insert(prvi.end(), std::make_move_iterator(ostali.begin()), std::make_move_iterator(ostali.end()));
    return prvi;
}

std::vector<std::string> BezPrijatelja(const std::vector<std::string>& lista, std::string_view ime)
{
    std::vector<std::string> ostali;
    for (const std::string& unos : lista) {
        auto [i, slika] = Unos(unos);
        if (i != ime) ostali.push_back(i + "#" + slika);
    }
    return ostali;
}

}  // namespace Prijatelji
