// Initial values of the shared game state that need more than a literal.
#include "core/Globals.h"

#include "platform/BuildConfiguration.h"

namespace {

// One entry of -75 for every language x table (1-2) x period (1-4).
std::map<std::string, float> nepreuzeteTabele()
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

}  // namespace

std::map<std::string, float> Globals::vrijemeTabela = nepreuzeteTabele();

void Globals::Pokretanje()
{
    const platform::BuildConfiguration& konfiguracija = platform::BuildConfiguration::shared();
    stanjeBomba = konfiguracija.encrypted("stanjeBomba");
    stanjeLed = konfiguracija.encrypted("stanjeLed");
    stanjeZemljotres = konfiguracija.encrypted("stanjeZemljotres");
    stanjePomoc = konfiguracija.encrypted("stanjePomoc");
    bazaAdresaNOVA = konfiguracija.encrypted("bazaAdresaNOVA");
    bazaKljuc = konfiguracija.encrypted("bazaKljuc");
}
