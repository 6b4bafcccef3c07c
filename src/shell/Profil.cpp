// The player's profile: the remembered login, the login answer, the guest's start, clean names.
#include "shell/Profil.h"

#include "base/ParseNumber.h"
#include "core/Globals.h"
#include "core/Iskustvo.h"
#include "core/KljuceviPrefs.h"
#include "core/Konst.h"
#include "core/ZasticeneVrijednosti.h"
#include "hub/HubPoruke.h"
#include "platform/Preferences.h"
#include "platform/ValueEncryptor.h"
#include "webapi/Sesija.h"

namespace K = KljuceviPrefs;

std::string Profil::ProvjeriIme(std::string_view ime)
{
    std::string s;
    s.reserve(ime.size());
    for (char c : ime) {
        if (c == '?' || c == '&' || c == '-' || c == ' ')
            s += '_';
        else if (c != '#' && c != '|')
            s += c;
    }
    // Removing one marker may join the pieces of another, so repeat until none is left.
    for (bool nasao = true; nasao;) {
        nasao = false;
        for (std::string_view oznaka : {HubPoruke::porukaPocetak, HubPoruke::porukaKraj, HubPoruke::pretplataPocetak, HubPoruke::pretplataKraj}) {
            for (std::size_t i = s.find(oznaka); i != std::string::npos; i = s.find(oznaka)) {
                s.erase(i, oznaka.size());
                nasao = true;
            }
        }
    }
    return s;
}

std::optional<std::array<int, 8>> Profil::CitajPodatke(std::string_view tijelo)
{
    std::array<int, 8> brojevi{};
    std::size_t pocetak = 0;
    for (std::size_t i = 0; i < brojevi.size(); ++i) {
        const std::size_t kraj = i + 1 < brojevi.size() ? tijelo.find('|', pocetak) : tijelo.size();
        if (kraj == std::string_view::npos) return std::nullopt;
        const std::optional<int> broj = base::parseNumber<int>(tijelo.substr(pocetak, kraj - pocetak));
        if (!broj) return std::nullopt;
        brojevi[i] = *broj;
        pocetak = kraj + 1;
    }
    return brojevi;
}

void Profil::UcitajZapamcenuPrijavu()
{
    platform::Preferences& p = platform::Preferences::shared();
    Globals::automatskoLogovanje = p.getInt(K::automatskoLogovanje, 0) == 1;
    if (!Globals::automatskoLogovanje) return;
    Globals::igracIme = p.hasKey(K::IgracIme) ? ProvjeriIme(p.getString(K::IgracIme, "")) : std::string();
    Globals::igracID = Globals::igracIme;
    Globals::igracSifra.clear();
    // A damaged value decrypts to "" (the login then answers for a wrong password).
    if (p.hasKey(K::IgracSifra)) Globals::igracSifra = platform::ValueEncryptor::build().DecryptString(p.getString(K::IgracSifra, ""));
    Sesija::Ucitaj();
}

void Profil::ZapamtiPrijavu()
{
    platform::Preferences& p = platform::Preferences::shared();
    p.setString(K::IgracIme, Globals::igracIme);
    p.setString(K::IgracSifra, platform::ValueEncryptor::build().EncryptString(Globals::igracSifra));
    p.setInt(K::automatskoLogovanje, 1);
    p.save();
}

void Profil::ZaboraviPrijavu()
{
    platform::Preferences& p = platform::Preferences::shared();
    p.deleteKey(K::IgracIme);
    p.deleteKey(K::IgracSifra);
    p.setInt(K::automatskoLogovanje, 0);
    p.save();
}

void Profil::PostaviIzPrijave(const std::array<int, 8>& podaci)
{
    const ZasticeneVrijednosti sifra;
    Globals::coins = sifra.EncryptInt(podaci[0]);
    Globals::stanjeBomba = sifra.EncryptInt(podaci[1]);
    Globals::stanjeLed = sifra.EncryptInt(podaci[2]);
    Globals::stanjeZemljotres = sifra.EncryptInt(podaci[3]);
    Globals::stanjePomoc = sifra.EncryptInt(podaci[4]);
    Globals::igracLevel = podaci[5];
    Globals::igracXP = podaci[6];
    Globals::igracSlikaNova = podaci[7];
    Iskustvo::OdrediXP();
}

void Profil::PostaviGosta()
{
    Globals::igracLevel = 1;
    Globals::igracXP = 0;
    Globals::igracXPSledeciNivo = 0;
    Globals::coins = Konst::gostBrojCoins();
    Globals::stanjeBomba = Konst::gostBrojBombi();
    Globals::stanjeLed = Konst::gostBrojLed();
    Globals::stanjeZemljotres = Konst::gostBrojZemljotres();
    Globals::stanjePomoc = Konst::gostBrojPomoc();
}
