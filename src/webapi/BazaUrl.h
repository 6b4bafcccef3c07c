// The request URLs of the web backend, one builder per script: keys in their fixed order, values
// percent-encoded, signatures made over the values before encoding. Every screen that sends a request
// builds its URL here and nowhere else. A player's private requests end with the session's tail.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "webapi/RazlogPrijave.h"
#include "webapi/SesijaZahtjeva.h"
#include "webapi/TabelaPoena.h"
#include "core/Pojacanja.h"

class ZasticeneVrijednosti;

// The player's counters as one save sends them (plain values, decrypted by the caller).
struct Brojaci {
    int coins = 0;
    // The power-up stocks in the order of `pojacanja`: bombe, led, zemljotres, pomoc.
    std::array<int, pojacanja.size()> zalihe{};
    int level = 0;
    int xp = 0;
};

class BazaUrl {
public:
    // adresa: the backend's base address, ending with "/"; kljuc: the signing key. Both plain. Without a
    // session the private requests go without their tail (the backend refuses them).
    BazaUrl(std::string adresa, std::string kljuc, std::optional<SesijaZahtjeva> sesija = std::nullopt);
    // Decrypts stanje().veza.bazaAdresaNOVA and stanje().veza.bazaKljuc with sifra and takes the player's session
    // (Sesija::ZaZahtjeve); called for each request, so the plain values live no longer than the
    // request's URL is being built.
    static BazaUrl IzStanja(const ZasticeneVrijednosti& sifra);
    // The builders of the writes the outbox keeps: under the decrypted key, without the base address
    // and without the session's tail, which the outbox adds as it sends ("addPoeni.php?ID=...").
    static BazaUrl ZaOutbox(const ZasticeneVrijednosti& sifra);

    // Login with the account name and the password (only its digest S = MD5(password + K) is sent),
    // and the device (unsigned, left out when empty): a device the account logged in from before is
    // let in while guessers elsewhere have the name locked.
    std::string getDataNovi(std::string_view ime, std::string_view sifra, std::string_view uredjaj = {}) const;
    // Whether this device has created an account before.
    std::string provjeraDeviceID(std::string_view uredjaj) const;
    // A sign-up challenge ("expiry|random|bits|mac"), which addNewUser carries solved. Unsigned.
    std::string getIzazov() const;
    // A new account, with the solved challenge (izazov and its nonce; left out when izazov is empty).
    std::string addNewUser(std::string_view ime, std::string_view sifra, std::string_view uredjaj,
        std::string_view izazov = {}, std::string_view nonce = {}) const;
    // A session after a login with the same name and password: the keys of addNewUser.
    std::string getSesija(std::string_view ime, std::string_view sifra, std::string_view uredjaj) const;

    // The private requests below end with the session's tail "&t=<token>&n=<next number>&hs=<HMAC-SHA256
    // under the token of the script name, "?" and the query as sent up to "&hs=">".

    // A hub ticket for the player.
    std::string getKartu(std::string_view id) const;
    // The avatar: sent as "0" followed by the number.
    std::string ubaciSliku(std::string_view id, int avatar) const;
    // The player's counters; the signature holds the level before the coins.
    std::string addDataNovi(std::string_view id, const Brojaci& brojaci) const;
    // A score to one table; points and pobjeda are each sent after a "0"; the signature covers the value
    // of P exactly; "&H=" stands before "&Jz=". An online match's score carries the hub's match ticket
    // as "&mt=" after "&Jz=".
    std::string addPoeni(std::string_view id, TabelaPoena tabela, int poeni, int pobjeda, std::string_view jezik,
        std::string_view kartaMeca = {}) const;
    // A leaderboard: kojaTabela 1 or 2 and kojiPeriod 1 to 4 become their letters (other values an
    // empty letter). Unsigned.
    std::string getPoeni(std::string_view id, int kojaTabela, int kojiPeriod, std::string_view jezik) const;
    std::string skiniZahtjev(std::string_view id) const;
    std::string listaPrijatelja(std::string_view id) const;
    std::string dodajPrijatelja(std::string_view id, std::string_view cilj) const;
    std::string ubaciUPrijatelje(std::string_view id, std::string_view posiljalac) const;
    // Signed over the requester's name alone, whoever declines.
    std::string izbrisiZahtjev(std::string_view id, std::string_view posiljalac) const;
    std::string brisiPrijatelja(std::string_view id, std::string_view prijatelj) const;
    // A report of a hidden word (stored form) of language jezik, for a reason: "&w=", "&Jz=", "&r=", signed
    // with h = MD5(ID + w + r + K).
    std::string prijaviRijec(std::string_view id, std::string_view rijec, std::string_view jezik,
        RazlogPrijave razlog) const;
    // A report on the opponent of a match: the hub's match ticket as "&mt=", then why ("&r=", the
    // reasons of the dropped claims joined by ","); signed over the id and the ticket.
    std::string prijaviVaranje(std::string_view id, std::string_view kartaMeca, std::string_view razlog) const;

    // UTF-8 percent-encoding of a query value: every byte but letters, digits, "-", ".", "_", "~".
    static std::string Kodiraj(std::string_view vrijednost);
    // The language code as the backend takes it: stanje().tabla.jezik in lower case ("NJ" -> "nj").
    static std::string Jezik(std::string_view jezik);
    // adresa + zahtjev (a script and its own keys, "addPoeni.php?ID=...") + the session's tail with token
    // and sequence number broj.
    static std::string SaRepom(std::string_view adresa, std::string_view zahtjev, std::string_view token, std::int64_t broj);

private:
    // MD5 of tekst followed by the key, lower-case hex.
    std::string Potpis(std::string_view tekst) const;
    // The script's URL: base + script + "?ID=" + the encoded id.
    std::string Pocetak(std::string_view skripta, std::string_view kljucPrvi, std::string_view vrijednost) const;
    // url with the session's tail, or url as it is without a session.
    std::string Privatno(std::string url) const;

    std::string adresa_;
    std::string kljuc_;
    std::optional<SesijaZahtjeva> sesija_;
};
