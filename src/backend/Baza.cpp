// The shared backend request class of the screens.
#include "backend/Baza.h"

#include "backend/BazaOdgovori.h"
#include "backend/Sesija.h"
#include "core/Globals.h"
#include "platform/DeviceId.h"

#include <charconv>

// Runs the shared backend calls as routines: each builds a URL from the Globals values, starts a
// GET through posalji and suspends until the answer is in. The two sending routines first check
// the login state and drop the answer, while SkiniZahtjeve hands its answer to PrimiZahtjeve,
// which rewrites Globals::zahtjevi.
Baza::Baza(platform::HttpClient& klijent) : klijent_(klijent) {}

bool Baza::RegistrovanIgrac() { return Globals::ulogovan && !Globals::ulogovanKaoGost; }

std::unique_ptr<BazaZahtjev> Baza::posalji(const std::string& url)
{
    return std::make_unique<BazaZahtjev>(klijent_, url);
}

platform::Routine Baza::PosaljiPoene(TabelaPoena tabela, int pobjeda)
{
    if (!RegistrovanIgrac()) co_return;
    // An online match's score counts only with the hub's ticket for that match.
    const std::string_view karta = tabela == TabelaPoena::Mec ? std::string_view(Globals::kartaMeca) : std::string_view();
    const std::string url =
        Adrese().addPoeni(Globals::igracID, tabela, sifra.DecryptInt(Globals::poeni), pobjeda, Globals::jezik, karta);
    const auto zahtjev = posalji(url);
    co_await *zahtjev;
}

platform::Routine Baza::PosaljiData()
{
    if (!RegistrovanIgrac()) co_return;
    const Brojaci brojaci{sifra.DecryptInt(Globals::coins), sifra.DecryptInt(Globals::stanjeBomba),
        sifra.DecryptInt(Globals::stanjeLed), sifra.DecryptInt(Globals::stanjeZemljotres),
        sifra.DecryptInt(Globals::stanjePomoc), Globals::igracLevel,
        Globals::igracXP};
    const auto zahtjev = posalji(Adrese().addDataNovi(Globals::igracID, brojaci));
    co_await *zahtjev;
}

platform::Routine Baza::PrijaviRijec(std::string rijec, RazlogPrijave razlog)
{
    if (!RegistrovanIgrac()) co_return;
    const auto zahtjev = posalji(Adrese().prijaviRijec(Globals::igracID, rijec, Globals::jezik, razlog));
    co_await *zahtjev;
}

platform::Routine Baza::OtvoriSesiju(std::string ime, std::string sifra, bool snimi)
{
    Sesija::Zavrsi();
    const auto zahtjev = posalji(Adrese().getSesija(ime, sifra, platform::DeviceId::get()));
    co_await *zahtjev;
    if (const std::optional<std::string> token = Sesija::Token(zahtjev->odgovor())) Sesija::Pocni(*token, snimi);
}

platform::Routine Baza::SkiniZahtjeve(bool mainMenu)
{
    const auto zahtjev = posalji(Adrese().skiniZahtjev(Globals::igracID));
    co_await *zahtjev;
    PrimiZahtjeve(zahtjev->odgovor());
    // The callback is tested too, because calling an empty std::function throws.
    if (mainMenu && !Globals::zahtjevi.empty() && !Globals::ulogovanKaoGost && pozivZaPrijateljstvo) {
        pozivZaPrijateljstvo();
    }
}

void Baza::PrimiZahtjeve(std::string_view odgovor)
{
    if (odgovor == BazaOdgovori::Greska) return;
    // Cleared only after the failure check, so a failed download keeps the earlier list, and
    // before the NEMA check, so that answer leaves it empty.
    Globals::zahtjevi.clear();
    if (odgovor == BazaOdgovori::NEMA) return;
    // Every piece before the last "|" is one entry; the text after it (normally empty) is not.
    std::size_t pocetak = 0;
    // "Ana#3|Bo#x|Iva#2" stores Ana with 3 and Bo with 0; Iva has no closing "|" and is dropped.
    for (std::size_t kraj = odgovor.find('|'); kraj != std::string_view::npos; kraj = odgovor.find('|', pocetak)) {
        const std::string_view unos = odgovor.substr(pocetak, kraj - pocetak);
        pocetak = kraj + 1;
        const std::size_t taraba = unos.find('#');
        if (taraba == std::string_view::npos) continue;
        const std::string_view broj = unos.substr(taraba + 1);
        int avatar = 0;
        const auto [kraj_broja, greska] = std::from_chars(broj.data(), broj.data() + broj.size(), avatar);
        // from_chars accepts a leading number, so "12a" would pass as 12 without the end check; an
        // overflowing number also becomes 0.
        if (greska != std::errc() || kraj_broja != broj.data() + broj.size()) avatar = 0;
        Globals::zahtjevi[std::string(unos.substr(0, taraba))] = avatar;
    }
}
