// The shared backend request class of the screens: sending a score, saving the player's counters and
// downloading the pending friend requests, each as a routine the calling screen runs.
#pragma once

#include "webapi/BazaUrl.h"
#include "webapi/BazaZahtjev.h"
#include "webapi/OutboxUpis.h"
#include "core/Util.h"
#include "core/ZasticeneVrijednosti.h"
#include "platform/HttpClient.h"
#include "platform/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Outbox;

class Baza {
public:
    // Reads go through klijent, writes through outbox (the game's own, Outbox::Zajednicki, when none is
    // given); both must outlive this object (tests pass their own).
    explicit Baza(platform::HttpClient& klijent = platform::HttpClient::shared(), Outbox* outbox = nullptr);

    // Sends the decrypted stanje().profil.poeni to table tabela with pobjeda as the second value
    // (the level reached, or 1 won / 0 lost), in stanje().tabla.jezik; an online match's score with
    // stanje().mec.kartaMeca. Only for a logged-in registered player; the answer is ignored. Like every write
    // it goes through the outbox: the routine ends with its first sending, the write stays until the
    // backend has it.
    platform::Routine PosaljiPoene(TabelaPoena tabela, int pobjeda);
    // Saves the decrypted coins and stocks with igracLevel and igracXP. Same gate as PosaljiPoene; the
    // answer is ignored.
    platform::Routine PosaljiData();
    // Reports the hidden word `rijec` (stored form) of stanje().tabla.jezik for `razlog`, through the outbox like
    // the other writes. Same gate as PosaljiPoene; the answer is ignored (the review has already thanked
    // the player).
    platform::Routine PrijaviRijec(std::string rijec, RazlogPrijave razlog);
    // Reports the opponent of the match stanje().mec.kartaMeca for claims the board did not allow (`razlog`,
    // see BazaUrl::prijaviVaranje). Same gate as PosaljiPoene; the answer is ignored.
    platform::Routine PrijaviVaranje(std::string razlog);

    // The other writes, through the outbox for the account stanje().profil.igracID (for a guest a request failed at
    // once, nothing kept): the request gives the answer of the first sending ("Greska" after a failure, or
    // at once without the account's session, while the write stays to be sent again). The avatar is a whole value (a newer one replaces
    // one still waiting); the friend actions concerning one other player keep their order.
    std::unique_ptr<BazaZahtjev> UbaciSliku(int avatar);
    std::unique_ptr<BazaZahtjev> DodajPrijatelja(const std::string& cilj);
    std::unique_ptr<BazaZahtjev> UbaciUPrijatelje(const std::string& posiljalac);
    std::unique_ptr<BazaZahtjev> IzbrisiZahtjev(const std::string& posiljalac);
    std::unique_ptr<BazaZahtjev> BrisiPrijatelja(const std::string& prijatelj);
    // Any write of the player's (zahtjev from BazaUrl::ZaOutbox) into the outbox, under the gate above;
    // resurs names what it changes (writes of one resource keep their order).
    std::unique_ptr<BazaZahtjev> Upisi(std::string resurs, std::string zahtjev, Zamjena zamjena);
    // Downloads the pending friend requests into stanje().drustvo.zahtjevi (see PrimiZahtjeve), whatever the
    // login state. With mainMenu set, a non-empty result for a registered player calls
    // pozivZaPrijateljstvo (the main menu's friend-request notice).
    platform::Routine SkiniZahtjeve(bool mainMenu);

    // Asks getSesija with the login's name and password (this device beside them): a token answered
    // starts the session (Sesija::Pocni with snimi), anything else leaves none (Sesija::Aktivna() tells
    // which). The old session ends first.
    platform::Routine OtvoriSesiju(std::string ime, std::string sifra, bool snimi);

    // Starts a GET of url; a routine waits with `co_await *zahtjev` (the request must live until then).
    std::unique_ptr<BazaZahtjev> posalji(const std::string& url);
    // The URL builders under the decrypted address and key, made afresh for each request.
    BazaUrl Adrese() const { return BazaUrl::IzStanja(sifra); }

    // Applies a friend-request answer ("Greska" standing for a failure too) to stanje().drustvo.zahtjevi:
    // "Greska" leaves it alone, "NEMA" empties it, any other body replaces it with its entries
    // name + "#" + avatar + "|". Of a malformed entry, one without "#" is skipped and a non-numeric
    // avatar counts as 0; a name listed twice keeps its last avatar.
    static void PrimiZahtjeve(std::string_view odgovor);

    // Shows the main menu's friend-request notice; set by the main menu, empty elsewhere.
    std::function<void()> pozivZaPrijateljstvo;

    // EncryptInt, DecryptInt, DecryptString of the protected values.
    ZasticeneVrijednosti sifra;
    Util util;

private:
    // A logged-in player who is no guest.
    static bool RegistrovanIgrac();

    // The friend actions concerning other keep their order.
    static std::string PrijateljResurs(const std::string& other);

    platform::HttpClient& klijent_;
    Outbox* outbox_;
};
