// The shared backend request class of the screens.
#include "webapi/Baza.h"

#include "webapi/BazaOdgovori.h"
#include "webapi/Outbox.h"
#include "webapi/Sesija.h"
#include "core/Stanje.h"
#include "platform/DeviceId.h"
#include "base/ParseNumber.h"

Baza::Baza(platform::HttpClient& klijent, Outbox* outbox) : klijent_(klijent),
                                                            outbox_(outbox) {}

bool Baza::RegistrovanIgrac() { return stanje().profil.ulogovan && !stanje().profil.ulogovanKaoGost; }

std::unique_ptr<BazaZahtjev> Baza::posalji(const std::string& url)
{
    return std::make_unique<BazaZahtjev>(klijent_, url);
}

std::unique_ptr<BazaZahtjev> Baza::Upisi(std::string resurs, std::string zahtjev, Zamjena zamjena)
{
    // A guest has no account to write to; the avatar of a new account goes out before its login is complete.
    if (stanje().profil.ulogovanKaoGost || stanje().profil.igracID.empty()) return BazaZahtjev::Neposlan("no account");
    Outbox& outbox = outbox_ ? *outbox_ : Outbox::Zajednicki();
    return outbox.enqueue(OutboxUpis{stanje().profil.igracID, std::move(resurs), std::move(zahtjev), zamjena});
}

std::string Baza::PrijateljResurs(const std::string& other) { return "prijatelj|" + other; }

platform::Routine Baza::PosaljiPoene(TabelaPoena tabela, int pobjeda)
{
    if (!RegistrovanIgrac()) co_return;
    // An online match's score counts only with the hub's ticket for that match, which the entry keeps.
    const std::string_view karta = tabela == TabelaPoena::Mec ? std::string_view(stanje().mec.kartaMeca) : std::string_view();
    std::string zahtjev = BazaUrl::ZaOutbox(sifra).addPoeni(stanje().profil.igracID, tabela, sifra.DecryptInt(stanje().profil.poeni),
        pobjeda, stanje().tabla.jezik, karta);
    const auto upis = Upisi("addPoeni", std::move(zahtjev), Zamjena::Ne);
    co_await *upis;
}

platform::Routine Baza::PosaljiData()
{
    if (!RegistrovanIgrac()) co_return;
    Brojaci brojaci{.coins = sifra.DecryptInt(stanje().profil.coins), .level = stanje().profil.igracLevel, .xp = stanje().profil.igracXP};
    for (std::size_t i = 0; i < pojacanja.size(); ++i)
        brojaci.zalihe[i] = sifra.DecryptInt(stanje().profil.*pojacanja[i].stanje);
    const auto upis = Upisi("addDataNovi", BazaUrl::ZaOutbox(sifra).addDataNovi(stanje().profil.igracID, brojaci), Zamjena::Da);
    co_await *upis;
}

std::unique_ptr<BazaZahtjev> Baza::UbaciSliku(int avatar)
{
    return Upisi("ubaciSliku", BazaUrl::ZaOutbox(sifra).ubaciSliku(stanje().profil.igracID, avatar), Zamjena::Da);
}

std::unique_ptr<BazaZahtjev> Baza::DodajPrijatelja(const std::string& cilj)
{
    return Upisi(PrijateljResurs(cilj), BazaUrl::ZaOutbox(sifra).dodajPrijatelja(stanje().profil.igracID, cilj), Zamjena::Ne);
}

std::unique_ptr<BazaZahtjev> Baza::UbaciUPrijatelje(const std::string& posiljalac)
{
    return Upisi(PrijateljResurs(posiljalac), BazaUrl::ZaOutbox(sifra).ubaciUPrijatelje(stanje().profil.igracID, posiljalac),
        Zamjena::Ne);
}

std::unique_ptr<BazaZahtjev> Baza::IzbrisiZahtjev(const std::string& posiljalac)
{
    return Upisi(PrijateljResurs(posiljalac), BazaUrl::ZaOutbox(sifra).izbrisiZahtjev(stanje().profil.igracID, posiljalac),
        Zamjena::Ne);
}

std::unique_ptr<BazaZahtjev> Baza::BrisiPrijatelja(const std::string& prijatelj)
{
    return Upisi(PrijateljResurs(prijatelj), BazaUrl::ZaOutbox(sifra).brisiPrijatelja(stanje().profil.igracID, prijatelj),
        Zamjena::Ne);
}

platform::Routine Baza::PrijaviRijec(std::string rijec, RazlogPrijave razlog)
{
    if (!RegistrovanIgrac()) co_return;
    // The reports go out in their order; a report resent counts once (the backend keeps a word once per account).
    const auto upis = Upisi("prijaviRijec", BazaUrl::ZaOutbox(sifra).prijaviRijec(stanje().profil.igracID, rijec, stanje().tabla.jezik, razlog),
        Zamjena::Ne);
    co_await *upis;
}

platform::Routine Baza::PrijaviVaranje(std::string razlog)
{
    if (!RegistrovanIgrac() || stanje().mec.kartaMeca.empty()) co_return;
    // The entry keeps the match's ticket; the backend keeps one report of a match, so a resend counts once.
    const auto upis = Upisi("prijaviVaranje",
        BazaUrl::ZaOutbox(sifra).prijaviVaranje(stanje().profil.igracID, stanje().mec.kartaMeca, razlog), Zamjena::Ne);
    co_await *upis;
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
    const auto zahtjev = posalji(Adrese().skiniZahtjev(stanje().profil.igracID));
    co_await *zahtjev;
    PrimiZahtjeve(zahtjev->odgovor());
    if (mainMenu && !stanje().drustvo.zahtjevi.empty() && !stanje().profil.ulogovanKaoGost && pozivZaPrijateljstvo) {
        pozivZaPrijateljstvo();
    }
}

void Baza::PrimiZahtjeve(std::string_view odgovor)
{
    if (odgovor == BazaOdgovori::Greska) return;
    stanje().drustvo.zahtjevi.clear();
    if (odgovor == BazaOdgovori::NEMA) return;
    // Every piece before the last "|" is one entry; the text after it (normally empty) is not.
    std::size_t pocetak = 0;
    for (std::size_t kraj = odgovor.find('|'); kraj != std::string_view::npos; kraj = odgovor.find('|', pocetak)) {
        const std::string_view unos = odgovor.substr(pocetak, kraj - pocetak);
        pocetak = kraj + 1;
        const std::size_t taraba = unos.find('#');
        if (taraba == std::string_view::npos) continue;
        const std::string_view broj = unos.substr(taraba + 1);
        stanje().drustvo.zahtjevi[std::string(unos.substr(0, taraba))] = base::parseNumber<int>(broj).value_or(0);
    }
}
