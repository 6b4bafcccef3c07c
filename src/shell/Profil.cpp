// The player's profile: the remembered login, the login answer, the guest's start, clean names.
#include "shell/Profil.h"

#include "base/ParseNumber.h"
#include "core/Stanje.h"
#include "core/Iskustvo.h"
#include "core/KljuceviPrefs.h"
#include "core/Konst.h"
#include "core/Pojacanja.h"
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
    stanje().profil.automatskoLogovanje = p.getInt(K::automatskoLogovanje, 0) == 1;
    if (!stanje().profil.automatskoLogovanje) return;
    stanje().profil.igracIme = p.hasKey(K::IgracIme) ? ProvjeriIme(p.getString(K::IgracIme, "")) : std::string();
    stanje().profil.igracID = stanje().profil.igracIme;
    stanje().profil.igracSifra.clear();
    // A damaged value decrypts to "" (the login then answers for a wrong password).
    if (p.hasKey(K::IgracSifra)) stanje().profil.igracSifra = platform::ValueEncryptor::build().DecryptString(p.getString(K::IgracSifra, ""));
    Sesija::Ucitaj();
}

void Profil::ZapamtiPrijavu()
{
    platform::Preferences& p = platform::Preferences::shared();
    p.setString(K::IgracIme, stanje().profil.igracIme);
    p.setString(K::IgracSifra, platform::ValueEncryptor::build().EncryptString(stanje().profil.igracSifra));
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
    StanjeProfila& profil = stanje().profil;
    profil.coins = sifra.EncryptInt(podaci[0]);
    // The stocks follow the coins in the order of `pojacanja`.
    for (std::size_t i = 0; i < pojacanja.size(); ++i) profil.*pojacanja[i].stanje = sifra.EncryptInt(podaci[1 + i]);
    profil.igracLevel = podaci[5];
    profil.igracXP = podaci[6];
    profil.igracSlikaNova = podaci[7];
    Iskustvo::OdrediXP();
}

void Profil::PostaviGosta()
{
    StanjeProfila& profil = stanje().profil;
    profil.igracLevel = 1;
    profil.igracXP = 0;
    profil.igracXPSledeciNivo = 0;
    profil.coins = Konst::gostBrojCoins();
    for (const OpisPojacanja& p : pojacanja) profil.*p.stanje = Konst::gostBroj(p.vrsta);
}
