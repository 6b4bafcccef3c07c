// Word lists, word choice, board generation by random walks, and word matching.
#include "core/Util.h"

#include "core/Stanje.h"
#include "core/Utf8.h"
#include "platform/BuildConfiguration.h"
#include "platform/Md5.h"
#include "platform/Resources.h"
#include "base/Verify.h"
#include "platform/Log.h"

#include <cassert>
#include <initializer_list>
#include <unordered_set>

namespace {

// Sorts words into lists by length, picks three unused ones with 22 letters in total, lays each as
// a path of touching tiles and fills the free tiles with random letters. For a new board
// IzborRijeci runs IzaberiRijeci, PostaviRijeci and NapraviTablu in that order; IzmjesajSlova
// repeats only the layout and filling for given words. The lists, used words, paths and found
// flags live in Globals, so separate Util objects share them. A list must be loaded for the
// current language before words are chosen.
constexpr int kVelicina = 5;                // the grid is kVelicina x kVelicina
constexpr int kSlovaRijeci = 22;            // the three words together cover this many tiles
constexpr int kPokusajaPostavljanja = 100;  // placement attempts per word triple
constexpr int kIzvlacenjaSmjera = 99;       // direction draws per letter before the walk fails
// Rejected word draws in a row after which drawing is given up for a direct choice among the unused
// words. With real lists (thousands of words, at most a few hundred used) this never happens; it
// stops tight or broken lists from drawing for ever.
constexpr int kNajviseOdbijanja = 1000;

// Row and column steps of the eight directions, indexed by the drawn number 1-8.
constexpr int kRedSmjer[9] = {0, -1, 0, 1, 1, 1, 0, -1, -1};
// Both tables are read with the same index and must stay in step: 3 gives row +1 and column -1,
// down and to the left. Entry 0 is padding so that 1 to 8 index directly.
constexpr int kKolonaSmjer[9] = {0, -1, -1, -1, 0, 1, 1, 1, 0};

std::vector<std::string>& Lista(int duzina)
{
    switch (duzina) {
        case 4: return stanje().tabla.pitanje4;
        case 5: return stanje().tabla.pitanje5;
        case 6: return stanje().tabla.pitanje6;
        case 7: return stanje().tabla.pitanje7;
        case 8: return stanje().tabla.pitanje8;
        case 9: return stanje().tabla.pitanje9;
    }
    assert(!"word lengths are 4 to 9");
    return stanje().tabla.pitanje4;
}

bool Upotrijebljena(const std::string& rijec)
{
    for (const std::string& u : stanje().tabla.vecIzabraneRijeci) {
        if (u == rijec) {
            return true;
        }
    }
    return false;
}

// Counts characters, not bytes, so a letter such as Č is one tile although it takes two bytes.
int Duzina(const std::string& rijec) { return static_cast<int>(utf8::length(rijec)); }

}  // namespace

Util::Util() : Util(RandomSource::shared()) {}

// The random source is held by reference and must outlive this object.
Util::Util(RandomSource& random) : random_(random) { BrisanjeMreze(); }

void Util::PrijaviGresku(std::string poruka)
{
    platform::logLine(platform::LogKind::DataError, poruka);
    greska = std::move(poruka);
}

bool Util::UcitajListe(std::string_view tekst)
{
    for (int d = 4; d <= 9; ++d) {
        Lista(d).clear();
    }
    std::size_t pocetak = 0;
    while (pocetak <= tekst.size()) {
        std::size_t kraj = tekst.find('\n', pocetak);
        if (kraj == std::string_view::npos) {
            kraj = tekst.size();
        }
        const std::string_view linija = tekst.substr(pocetak, kraj - pocetak);
        const std::size_t duzina = utf8::length(linija);
        if (duzina >= 4 && duzina <= 9) {
            Lista(static_cast<int>(duzina)).emplace_back(linija);
        }
        pocetak = kraj + 1;
    }
    bool dovoljno = true;
    for (int d = 4; d <= 9; ++d) {
        if (Lista(d).size() < 2) {
            PrijaviGresku("word list \"baza" + stanje().tabla.jezik + "\" has fewer than two words of length " +
                std::to_string(d));
            dovoljno = false;
        }
    }
    return dovoljno;
}

bool Util::Ucitavanje(const platform::Resources& resursi)
{
    const std::string ime = "baza" + stanje().tabla.jezik;
    base::Result<std::string> tekst = resursi.text(ime);
    if (!tekst) {
        // Empty lists: IzborRijeci reports and refuses instead of drawing from nothing.
        PrijaviGresku("word list \"" + ime + "\" is missing: " + tekst.error());
        (void)UcitajListe({});
        return false;
    }
    return UcitajListe(*tekst);
}

// A single space marks a free tile; UbaciRijec and NapraviTablu compare with exactly that. Rows
// and columns run from 1 to 5.
void Util::BrisanjeMreze()
{
    for (int r = 1; r <= kVelicina; ++r) {
        for (int c = 1; c <= kVelicina; ++c) {
            // A one-character fill, not a literal: GCC 12 at -O2 reports a false -Wrestrict for the literal here.
            mreza[r][c].assign(1, ' ');
        }
    }
}

// The two vectors must be different objects, because dest is emptied before source is read.
void Util::KopirajListu(const std::vector<int>& source, std::vector<int>& dest)
{
    dest.clear();
    dest.insert(dest.end(), source.begin(), source.end());
}

// Lays one word as a random walk: the first letter goes on a random free tile, each next one on a
// free neighbour in any of eight directions. It returns false when the grid is full or the walk
// gets stuck. Letters placed so far then stay in mreza, so the caller must blank the grid before
// another attempt.
bool Util::UbaciRijec(const std::string& rijec)
{
    rijecPut.clear();
    const std::vector<std::string> slova = utf8::split(rijec);
    VERIFY(!slova.empty(), "a hidden word has at least one letter");

    bool imaPraznih = false;
    for (int r = 1; r <= kVelicina && !imaPraznih; ++r) {
        for (int c = 1; c <= kVelicina && !imaPraznih; ++c) {
            imaPraznih = mreza[r][c] == " ";
        }
    }
    // Without this exit the draw of a start tile below would never end on a full grid.
    if (!imaPraznih) {
        return false;
    }
    int red = 0;
    int kolona = 0;
    do {
        red = random_.range(1, kVelicina);
        kolona = random_.range(1, kVelicina);
    } while (mreza[red][kolona] != " ");
    mreza[red][kolona] = slova[0];
    // Tiles are numbered 1 to 25 row by row, as in NapraviTablu: row 2, column 3 gives 1 * 5 + 3 =
    // 8.
    rijecPut.push_back((red - 1) * kVelicina + kolona);

    for (std::size_t i = 1; i < slova.size(); ++i) {
        bool postavljeno = false;
        // Directions are drawn with repetition, so running out of draws does not prove that there
        // is no free neighbour; it only ends this attempt.
        for (int pokusaj = 0; pokusaj < kIzvlacenjaSmjera && !postavljeno; ++pokusaj) {
            const int smjer = random_.range(1, 8);
            const int r = red + kRedSmjer[smjer];
            const int c = kolona + kKolonaSmjer[smjer];
            // The bounds are tested before the tile is read. The position moves only when a letter
            // is placed, so a rejected draw is retried from the same tile.
            if (r >= 1 && r <= kVelicina && c >= 1 && c <= kVelicina && mreza[r][c] == " ") {
                red = r;
                kolona = c;
                mreza[r][c] = slova[i];
                rijecPut.push_back((r - 1) * kVelicina + c);
                postavljeno = true;
            }
        }
        if (!postavljeno) {
            return false;
        }
    }
    return true;
}

bool Util::PostaviRijeci(const std::string& r1, const std::string& r2, const std::string& r3)
{
    for (int pokusaj = 0; pokusaj < kPokusajaPostavljanja; ++pokusaj) {
        ++brojPokusaja;
        BrisanjeMreze();
        if (!UbaciRijec(r1)) {
            continue;
        }
        KopirajListu(rijecPut, stanje().tabla.putRijeci1);
        if (!UbaciRijec(r2)) {
            continue;
        }
        KopirajListu(rijecPut, stanje().tabla.putRijeci2);
        if (!UbaciRijec(r3)) {
            continue;
        }
        KopirajListu(rijecPut, stanje().tabla.putRijeci3);
        return true;
    }
    return false;
}

Tabla Util::NapraviTablu()
{
    Tabla tabla{};
    const int slova = static_cast<int>(stanje().tabla.alfabet.size());
    for (int r = 1; r <= kVelicina; ++r) {
        for (int c = 1; c <= kVelicina; ++c) {
            std::string& polje = tabla[(r - 1) * kVelicina + c];
            polje = mreza[r][c];
            // Without a usable alphabet the tile stays empty; IzborRijeci reports that case.
            if (polje == " " && slova >= 2) {
                polje = stanje().tabla.alfabet[random_.range(1, slova - 1)];
            }
        }
    }
    return tabla;
}

std::string Util::IzvuciRijec(int minDuzina, int maxDuzina)
{
    for (int odbijeno = 0; odbijeno < kNajviseOdbijanja; ++odbijeno) {
        const int duzina = minDuzina == maxDuzina ? minDuzina : random_.range(minDuzina, maxDuzina);
        const std::vector<std::string>& lista = Lista(duzina);
        if (lista.size() < 2) {
            continue;
        }
        const std::string& rijec = lista[random_.range(1, static_cast<int>(lista.size()) - 1)];
        if (!Upotrijebljena(rijec)) {
            stanje().tabla.vecIzabraneRijeci.push_back(rijec);
            return rijec;
        }
    }
    return {};
}

bool Util::IzaberiRijeci()
{
    const std::size_t prijeIzbora = stanje().tabla.vecIzabraneRijeci.size();
    const std::string r1 = IzvuciRijec(7, 9);
    const std::string r2 = r1.empty() ? std::string{} : IzvuciRijec(6, 9);
    const int duzina3 = kSlovaRijeci - Duzina(r1) - Duzina(r2);
    const std::string r3 = r2.empty() ? std::string{} : IzvuciRijec(duzina3, duzina3);
    if (!r3.empty()) {
        rijec1 = r1;
        rijec2 = r2;
        rijec3 = r3;
        return true;
    }
    // Drawing stalled: this choice was never shown, so its words are not counted as used.
    stanje().tabla.vecIzabraneRijeci.resize(prijeIzbora);
    return IzaberiIzPreostalih();
}

bool Util::IzaberiIzPreostalih()
{
    // Distinct unused words of each length, entry 0 of every list excluded.
    std::array<std::vector<std::string>, 10> slobodne;
    const auto prebroj = [&] {
        for (int d = 4; d <= 9; ++d) {
            slobodne[d].clear();
            std::unordered_set<std::string_view> vidjene;
            const std::vector<std::string>& lista = Lista(d);
            for (std::size_t k = 1; k < lista.size(); ++k) {
                if (!Upotrijebljena(lista[k]) && vidjene.insert(lista[k]).second) {
                    slobodne[d].push_back(lista[k]);
                }
            }
        }
    };
    // Whether one more word of each given length (a length may repeat) is still available.
    const auto moguce = [&](std::initializer_list<int> duzine) {
        for (int d : duzine) {
            if (d < 4 || d > 9) {
                return false;
            }
            std::size_t potrebno = 0;
            for (int e : duzine) {
                potrebno += e == d ? 1 : 0;
            }
            if (slobodne[d].size() < potrebno) {
                return false;
            }
        }
        return true;
    };
    // Lengths of word 1 that some complete triple can still follow.
    const auto duzinePrve = [&] {
        std::vector<int> duzine;
        for (int d1 = 7; d1 <= 9; ++d1) {
            for (int d2 = 6; d2 <= 9; ++d2) {
                if (moguce({d1, d2, kSlovaRijeci - d1 - d2})) {
                    duzine.push_back(d1);
                    break;
                }
            }
        }
        return duzine;
    };
    const auto uzmi = [&](int duzina) {
        std::vector<std::string>& izbor = slobodne[duzina];
        const int k = random_.range(0, static_cast<int>(izbor.size()) - 1);
        std::string rijec = std::move(izbor[k]);
        izbor.erase(izbor.begin() + k);
        stanje().tabla.vecIzabraneRijeci.push_back(rijec);
        return rijec;
    };

    prebroj();
    std::vector<int> duzine1 = duzinePrve();
    if (duzine1.empty() && !stanje().tabla.vecIzabraneRijeci.empty()) {
        PrijaviGresku("word lists of language " + stanje().tabla.jezik +
            " have no unused words left for a board; the used words are cleared");
        stanje().tabla.vecIzabraneRijeci.clear();
        prebroj();
        duzine1 = duzinePrve();
    }
    if (duzine1.empty()) {
        std::string brojevi;
        for (int d = 4; d <= 9; ++d) {
            brojevi += (d == 4 ? "" : ", ") + std::to_string(d) + ": " + std::to_string(slobodne[d].size());
        }
        PrijaviGresku("word lists of language " + stanje().tabla.jezik +
            " cannot give three words with 22 letters (usable words by length " + brojevi + ")");
        return false;
    }

    const int d1 = duzine1[random_.range(0, static_cast<int>(duzine1.size()) - 1)];
    std::string r1 = uzmi(d1);
    std::vector<int> duzine2;
    for (int d2 = 6; d2 <= 9; ++d2) {
        if (moguce({d2, kSlovaRijeci - d1 - d2})) {
            duzine2.push_back(d2);
        }
    }
    const int d2 = duzine2[random_.range(0, static_cast<int>(duzine2.size()) - 1)];
    std::string r2 = uzmi(d2);
    rijec3 = uzmi(kSlovaRijeci - d1 - d2);
    rijec1 = std::move(r1);
    rijec2 = std::move(r2);
    return true;
}

bool Util::IzborRijeci(std::string& r1, std::string& r2, std::string& r3, Tabla& tabla)
{
    if (stanje().tabla.alfabet.size() < 2) {
        PrijaviGresku("alphabet of language " + stanje().tabla.jezik + " has fewer than two letters");
        return false;
    }
    brojPokusaja = 0;
    do {
        BrisanjeMreze();
        if (!IzaberiRijeci()) {
            return false;
        }
        // After 100 failed layouts new words are chosen; the failed ones stay used.
    } while (!PostaviRijeci(rijec1, rijec2, rijec3));
    r1 = rijec1;
    r2 = rijec2;
    r3 = rijec3;
    tabla = NapraviTablu();
    return true;
}

// Makes a new layout and new filler letters for the same words, leaving the used-word list alone.
// The paths in Globals are replaced, so earlier tile positions are no longer valid. Each word
// needs at least one letter.
Tabla Util::IzmjesajSlova(const std::string& r1, const std::string& r2, const std::string& r3)
{
    assert(utf8::length(r1) + utf8::length(r2) + utf8::length(r3) <= kVelicina * kVelicina &&
        "the three words must fit the grid together");
    brojPokusaja = 0;
    while (!PostaviRijeci(r1, r2, r3)) {
        // Each round is another series of attempts; some layout of 22 tiles always exists.
    }
    return NapraviTablu();
}

// Turns the stored form, where a digit holds a two-letter sound on one tile, into the form shown:
// "1UBAV" becomes "LJUBAV". Going byte by byte is sound because the bytes of multi-byte UTF-8
// characters are never equal to an ASCII digit.
std::string Util::ZamjenaSlova(std::string_view rijec)
{
    std::string prikaz;
    prikaz.reserve(rijec.size() + 4);
    for (char znak : rijec) {
        switch (znak) {
            case '1': prikaz += "LJ"; break;
            case '2': prikaz += "NJ"; break;
            case '3': prikaz += "D\u017D"; break;
            default: prikaz += znak;
        }
    }
    return prikaz;
}

int Util::ProvjeriRezultat(const std::string& rijec)
{
    if (!stanje().tabla.rijec1Pog && rijec == ZamjenaSlova(stanje().tabla.rijec1)) {
        stanje().tabla.rijec1Pog = true;
        return 1;
    }
    if (!stanje().tabla.rijec2Pog && rijec == ZamjenaSlova(stanje().tabla.rijec2)) {
        stanje().tabla.rijec2Pog = true;
        return 2;
    }
    if (!stanje().tabla.rijec3Pog && rijec == ZamjenaSlova(stanje().tabla.rijec3)) {
        stanje().tabla.rijec3Pog = true;
        return 3;
    }
    return 0;
}

int Util::PoeniRijeci(std::string_view rijec) { return static_cast<int>(utf8::length(rijec)); }

std::string Util::Md5Sum(std::string_view tekst) { return platform::Md5::hex(tekst); }

std::unique_ptr<ProvjeraInterneta> Util::CheckInternet()
{
    return CheckInternet(platform::BuildConfiguration::shared().plain("probeAddress"));
}

std::unique_ptr<ProvjeraInterneta> Util::CheckInternet(const std::string& adresa)
{
    return ProvjeraInterneta::Pokreni(adresa);
}
