// The game process's shared state and the start values that need more than a literal.
#include "core/Stanje.h"

#include "core/Pojacanja.h"
#include "platform/BuildConfiguration.h"

std::map<std::string, float> StanjeDrustva::nepreuzeteTabele()
{
    std::map<std::string, float> tabele;
    for (const char* jezik : {"EN", "NJ", "FR", "HR", "SR"}) {
        for (int tabela = 1; tabela <= 2; ++tabela) {
            for (int period = 1; period <= 4; ++period) {
                tabele[jezik + std::to_string(tabela) + std::to_string(period)] = -75.0f;
            }
        }
    }
    return tabele;
}

void Stanje::Pokretanje()
{
    const platform::BuildConfiguration& konfiguracija = platform::BuildConfiguration::shared();
    for (const OpisPojacanja& p : pojacanja) profil.*p.stanje = konfiguracija.encrypted(p.kljucStanja);
    veza.bazaAdresaNOVA = konfiguracija.encrypted("bazaAdresaNOVA");
    veza.bazaKljuc = konfiguracija.encrypted("bazaKljuc");
}

void Stanje::reset()
{
    profil.reset();
    tabla.reset();
    mec.reset();
    drustvo.reset();
    veza.reset();
    uredjaj.reset();
}

Stanje& stanje()
{
    static Stanje igra;
    return igra;
}
