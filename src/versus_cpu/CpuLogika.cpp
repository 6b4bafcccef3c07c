// The computer opponent: strength table, waits, finds, attacks and reactions.
#include "versus_cpu/CpuLogika.h"

#include "base/Verify.h"
#include "core/Stanje.h"
#include "platform/Time.h"

#include <utility>

namespace {

struct Jacina {
    int minVrijeme;
    int maxVrijeme;  // the wait between finds is drawn from minVrijeme to maxVrijeme - 1
    bool napada;
    int nakonKolikoPogodjenih;
    // nakonKolikoVremena is drawn from vremenaOd to vremenaDo - 1 (attacking strengths only).
    int vremenaOd;
    int vremenaDo;
};

constexpr std::array<Jacina, 5> kJacine{{
    {10, 15, false, 0, 0, 0},
    {7, 12, false, 0, 0, 0},
    {6, 10, false, 0, 0, 0},
    {5, 8, true, 1, 8, 15},
    {3, 6, true, 0, 3, 10},
}};

constexpr int kZabavna = 2;  // stanje().mec.tipIgre of a "Fun" match
constexpr float kSansaNapada = 0.2f;
constexpr float kSansaBombe = 0.5f;
constexpr int kTikovaLeda = 20;
constexpr int kTikovaZemljotresa = 10;
constexpr int kOdgodaLeda = 10;

int CijeleSekunde(double sekunde) { return static_cast<int>(sekunde); }

}  // namespace

CpuLogika::CpuLogika(CpuPartija& partija, RandomSource& random) : partija_(partija),
                                                                  random_(random) {}

void CpuLogika::DodijeliSmetnje(int levelCPU)
{
    const int broj = levelCPU == 5 ? 5 : levelCPU == 4 ? 3
                                                       : 0;
    CPU_brojBombi = CPU_brojLed = CPU_brojZemljotres = broj;
}

platform::Routine CpuLogika::Rutina(const platform::Time& time)
{
    if (!Postavi(CijeleSekunde(time.realTime())))
        co_return;
    while (CPU_Aktivan) {
        Tik(CijeleSekunde(time.realTime()));
        co_await platform::seconds(0.5);
    }
}

bool CpuLogika::Postavi(int sada)
{
    CPU_Aktivan = false;
    CPU_KolikoPogodio = 0;
    CPU_Pauza = false;
    CPU_Smetnja_Led = CPU_Smetnja_Zemljotres = CPU_Smetnja_Bomba = false;
    CPU_BombaAktivirana = false;
    minVrijeme = maxVrijeme = vrijemeIzmedjuPoteza = 0;
    mozeIspaljivatiSmetnje = false;
    nakonKolikoPogodjenih = nakonKolikoVremena = 0;
    smetnjaBrojac = 0;
    pocetnoVrijeme = sada;

    const int level = stanje().mec.LevelCPU;
    if (level < 1 || level > static_cast<int>(kJacine.size()))
        return false;
    const Jacina& j = kJacine[level - 1];
    minVrijeme = j.minVrijeme;
    maxVrijeme = j.maxVrijeme;
    mozeIspaljivatiSmetnje = j.napada;
    nakonKolikoPogodjenih = j.nakonKolikoPogodjenih;
    if (j.napada)
        nakonKolikoVremena = random_.range(j.vremenaOd, j.vremenaDo - 1);

    CPU_Aktivan = true;
    vrijemeIzmedjuPoteza = random_.range(minVrijeme, maxVrijeme - 1);
    rijec = {1, 2, 3};
    std::swap(rijec[0], rijec[random_.range(0, 2)]);
    std::swap(rijec[1], rijec[random_.range(1, 2)]);
    return true;
}

void CpuLogika::Tik(int sada)
{
    if (!CPU_Pauza) {
        if (pocetnoVrijeme + vrijemeIzmedjuPoteza < sada) {
            // A bomb that hit stops it at two words; it still starts a new wait.
            if (!CPU_BombaAktivirana || CPU_KolikoPogodio <= 1)
                CpuPogodioRijec();
            vrijemeIzmedjuPoteza = random_.range(minVrijeme, maxVrijeme - 1);
            pocetnoVrijeme = sada;
        }
        // Once its third word has ended the round, an attack would land on the result panel.
        if (CPU_Aktivan)
            Napad();
    }

    // Ice: frozen for this tick and 20 more, then the pending find comes 10 s later.
    if (CPU_Smetnja_Led) {
        ++smetnjaBrojac;
        CPU_Pauza = true;
        if (smetnjaBrojac > kTikovaLeda) {
            pocetnoVrijeme += kOdgodaLeda;
            smetnjaBrojac = 0;
            CPU_Smetnja_Led = CPU_Pauza = false;
        }
    }
    // Earthquake: frozen for this tick and 10 more, then the current wait starts afresh.
    if (CPU_Smetnja_Zemljotres) {
        ++smetnjaBrojac;
        CPU_Pauza = true;
        if (smetnjaBrojac > kTikovaZemljotresa) {
            pocetnoVrijeme = sada;
            smetnjaBrojac = 0;
            CPU_Smetnja_Zemljotres = CPU_Pauza = false;
        }
    }
    // Bomb: decided once, one chance in two.
    if (CPU_Smetnja_Bomba) {
        if (random_.real() < kSansaBombe)
            CPU_BombaAktivirana = true;
        CPU_Smetnja_Bomba = false;
    }
}

void CpuLogika::Napad()
{
    if (!mozeIspaljivatiSmetnje || stanje().mec.tipIgre != kZabavna)
        return;
    const bool dozvoljeno = partija_.PogodjenoJa() > nakonKolikoPogodjenih || nakonKolikoVremena < 60 - static_cast<int>(partija_.Vrijeme());
    if (!dozvoljeno || !(random_.real() < kSansaNapada))
        return;
    // The kind: 1 bomb, 2 ice, 3 earthquake.
    const int izbor = random_.range(1, 3);
    int& ostalo = izbor == 1 ? CPU_brojBombi : izbor == 2 ? CPU_brojLed
                                                          : CPU_brojZemljotres;
    // An exhausted kind fires nothing; a later tick may draw another.
    if (ostalo <= 0)
        return;
    partija_.CpuIspalio(izbor == 1 ? Smetnja::Bomba : izbor == 2 ? Smetnja::Led
                                                                 : Smetnja::Zemljotres);
    mozeIspaljivatiSmetnje = false;
    --ostalo;
}

void CpuLogika::CpuPogodioRijec()
{
    VERIFY(CPU_KolikoPogodio < 3, "the computer has no fourth word");
    ++CPU_KolikoPogodio;
    partija_.CpuPogodioRijec(rijec[CPU_KolikoPogodio - 1]);
    if (CPU_KolikoPogodio == 3) {
        CPU_Aktivan = false;
        partija_.CpuPogodioSve(static_cast<int>(partija_.Vrijeme()));
    }
}

void CpuLogika::NakonPauze(int sekundi)
{
    pocetnoVrijeme += sekundi;
}
