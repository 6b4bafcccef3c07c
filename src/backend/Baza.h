// The shared backend request class of the screens: sending a score, saving the player's counters and
// downloading the pending friend requests, each as a routine the calling screen runs.
#pragma once

#include "backend/BazaUrl.h"
#include "backend/BazaZahtjev.h"
#include "core/Util.h"
#include "core/ZasticeneVrijednosti.h"
#include "platform/HttpClient.h"
#include "platform/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Baza {
public:
    // Requests go through klijent, which must outlive this object (tests pass their own).
    explicit Baza(platform::HttpClient& klijent = platform::HttpClient::shared());

    // Sends the decrypted Globals.poeni to table tabela with pobjeda as the second value
    // (the level reached, or 1 won / 0 lost), in Globals.jezik; an online match's score with
    // Globals.kartaMeca. Only for a logged-in registered player; the answer is ignored.
    platform::Routine PosaljiPoene(TabelaPoena tabela, int pobjeda);
    // Saves the decrypted coins and stocks with igracLevel and igracXP. Same gate as PosaljiPoene; the
    // answer is ignored.
    platform::Routine PosaljiData();
    // Reports the hidden word `rijec` (stored form) of Globals.jezik for `razlog`. Same gate as
    // PosaljiPoene; the answer is ignored (the review has already thanked the player).
    platform::Routine PrijaviRijec(std::string rijec, RazlogPrijave razlog);
    // Downloads the pending friend requests into Globals.zahtjevi (see PrimiZahtjeve), whatever the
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
    BazaUrl Adrese() const { return BazaUrl::IzGlobals(sifra); }

    // Applies a friend-request answer ("Greska" standing for a failure too) to Globals.zahtjevi:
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

    platform::HttpClient& klijent_;
};
