// Language switch: alphabets, the translation table and the notices to the menu and the hub.
#include "localization/Jezik.h"

#include "core/Stanje.h"
#include "platform/Resources.h"
#include "platform/Log.h"

#include <array>

namespace {

// Keeps a fixed table of five languages and rebuilds the global alphabet and translations when the
// language changes. The overload taking resources loads the text and hands it to the one that
// parses it; both work for the code in Globals::jezik, so callers set that first. Codes are looked
// up through Nadji, whose null result the callers turn into nullptr, -1 or an unchanged alphabet.
// The flag and hub callbacks are shared and optional, and are tested before each call.
struct JezikPodaci {
    std::string_view kod;
    int zastava;
    std::vector<std::string> alfabet;
};

// The table is built on the first call and lives until the program ends, so pointers into it, such
// as those Alfabet returns, stay valid.
const std::array<JezikPodaci, 5>& Jezici()
{
    static const std::array<JezikPodaci, 5> jezici{{
        {"EN", 0, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"}},
        {"NJ", 1, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Ä", "Ö", "Ü", "ß"}},
        {"FR", 2, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"}},
        {"SR", 3, {"А", "Б", "В", "Г", "Д", "Ђ", "Е", "Ж", "З", "И", "Ј", "К", "Л", "Љ", "М", "Н", "Њ", "О", "П", "Р", "С", "Т", "Ћ", "У", "Ф", "Х", "Ц", "Ч", "Џ", "Ш"}},
        // "3", "1" and "2" are the stored forms of DŽ, LJ and NJ.
        {"HR", 4, {"A", "B", "C", "Č", "Ć", "D", "3", "Đ", "E", "F", "G", "H", "I", "J", "K", "L", "1", "M", "N", "2", "O", "P", "R", "S", "Š", "T", "U", "V", "Z", "Ž"}},
    }};
    return jezici;
}

const JezikPodaci* Nadji(std::string_view kod)
{
    for (const JezikPodaci& jezik : Jezici()) {
        if (jezik.kod == kod) {
            return &jezik;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<std::string>* Jezik::Alfabet(std::string_view kod)
{
    const JezikPodaci* jezik = Nadji(kod);
    return jezik ? &jezik->alfabet : nullptr;
}

int Jezik::IndeksZastave(std::string_view kod)
{
    const JezikPodaci* jezik = Nadji(kod);
    return jezik ? jezik->zastava : -1;
}

void Jezik::PostaviJezik(std::string_view prevod)
{
    stanje().tabla.prevod.clear();
    if (const JezikPodaci* jezik = Nadji(stanje().tabla.jezik)) {
        stanje().tabla.alfabet = jezik->alfabet;
        if (postaviZastavu) {
            postaviZastavu(jezik->zastava);
        }
    }

    // "code|key|text" per line; fields after the third are ignored, nothing is trimmed.
    std::size_t pocetak = 0;
    int brojLinije = 0;
    while (pocetak < prevod.size()) {
        std::size_t kraj = prevod.find('\n', pocetak);
        if (kraj == std::string_view::npos) {
            kraj = prevod.size();
        }
        const std::string_view linija = prevod.substr(pocetak, kraj - pocetak);
        pocetak = kraj + 1;
        ++brojLinije;

        const std::size_t prva = linija.find('|');
        if (linija.substr(0, prva) != stanje().tabla.jezik) {
            continue;
        }
        const std::size_t druga = prva == std::string_view::npos ? prva : linija.find('|', prva + 1);
        if (druga == std::string_view::npos) {
            platform::logLine(platform::LogKind::DataError,
                "\"Prevod\" line " + std::to_string(brojLinije) + " has fewer than three fields");
            continue;
        }
        const std::string_view kljuc = linija.substr(prva + 1, druga - prva - 1);
        const std::string_view tekst = linija.substr(druga + 1, linija.find('|', druga + 1) - druga - 1);
        const auto [mjesto, novo] = stanje().tabla.prevod.try_emplace(std::string(kljuc), tekst);
        if (!novo) {
            platform::logLine(platform::LogKind::DataError, "\"Prevod\" line " + std::to_string(brojLinije) + " repeats the key " + std::string(kljuc) + " of " + stanje().tabla.jezik);
        }
    }

    if (stanje().veza.serverPovezan && posaljiNaServer) {
        posaljiNaServer("BI" + stanje().tabla.jezik);
    }
}

void Jezik::PostaviJezik(const platform::Resources& resursi)
{
    const base::Result<std::string> prevod = resursi.text("Prevod");
    if (!prevod) {
        platform::logLine(platform::LogKind::DataError, "translations missing: " + prevod.error());
    }
    PostaviJezik(prevod ? std::string_view(prevod.value()) : std::string_view{});
}

void Jezik::PostaviAkoNema(const platform::Resources& resursi)
{
    if (stanje().tabla.jezik.empty())
        stanje().tabla.jezik = "EN";
    if (stanje().tabla.alfabet.empty())
        PostaviJezik(resursi);
}

std::string Jezik::Tekst(std::string_view kljuc, std::string_view oznaka, std::string_view vrijednost)
{
    const auto it = stanje().tabla.prevod.find(std::string(kljuc));
    std::string t = it != stanje().tabla.prevod.end() ? it->second : std::string(kljuc);
    if (const auto p = oznaka.empty() ? std::string::npos : t.find(oznaka); p != std::string::npos)
        t.replace(p, oznaka.size(), vrijednost);
    return t;
}
