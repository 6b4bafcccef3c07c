// Every write the game makes to the backend goes through the outbox: kept in a file of the data folder
// until the backend has answered it, resent with growing waits after a failure, and again after a restart.
//
// How a resend counts once. An entry is signed with a sequence number of the player's session at its
// first sending and keeps that number (and a fingerprint of the session's token) for every resend, so
// a copy that reaches the backend after an earlier one was applied finds the number taken: the backend
// answers "Greska" marked "used", and the entry is done (a private write and the use of its number are
// one transaction, so a taken number means that the write was applied). A number found taken at the
// entry's very first sending was another request's (the session's count ran behind): signed anew. So is
// an entry whose number the backend calls "too-old" (62 or more below the highest it has seen, so it no
// longer knows), or one signed under another session than the one on now (a new login after a restart).
// In those two cases a write that was applied already may arrive a second time, which every write the
// game makes bears: counters and the avatar are whole values (and the backend refuses counters that go
// down), a single-player score counts only when it beats the period's best, a match score once per match
// ticket (kept in the entry), and a friend action that was done already is answered "NEMA", "VecPr" or
// "ImaZah" and changes nothing.
//
// Answers: any answer but "Greska" is the write's answer, and the entry is done; "Greska" for the
// request's own fields (a refused signature among them) drops it with a log line; "Greska" marked
// "session" (no session of the account's) is kept and resent like a failure, in case a new login comes;
// a failure (no connection, a time-out, an error status from 500 on) is resent after 1 s, then waits
// twice as long each time up to a cap (60 s), each wait drawn between its half and its whole.
#pragma once

#include "webapi/BazaZahtjev.h"
#include "webapi/OutboxFajl.h"
#include "webapi/OutboxUpis.h"
#include "platform/HttpClient.h"
#include "platform/HttpResponse.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The waits between the sendings of an entry that fails: prvo after the first failure, doubling up to
// najduze (seconds).
struct OutboxCekanja {
    double prvo = 1;
    double najduze = 60;
};

class Outbox {
public:
    // The session a write is signed under as it goes out.
    struct Sesija {
        std::string igrac;  // the account it belongs to
        std::string token;
        std::function<std::int64_t()> sljedeciBroj;  // one higher each call, never repeated
    };
    // What the outbox reaches outside; tests give fakes.
    struct Veze {
        // Starts a GET of url; done runs later with the answer (never inside get).
        std::function<void(const std::string& url, std::function<void(const platform::HttpResponse&)> done)> get;
        // The session on now, if any.
        std::function<std::optional<Sesija>()> sesija;
        // The backend's base address now, ending with "/".
        std::function<std::string()> adresa;
        // A number in [0, 1) for the waits' jitter.
        std::function<double()> slucajno;
    };
    using Cekanja = OutboxCekanja;

    // Entries are kept in fajl; those already there are loaded now.
    Outbox(std::filesystem::path fajl, Veze veze, Cekanja cekanja = {});
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // The game's outbox: "outbox" in the data folder (platform::DataFolder), with VezeIgre of the shared
    // HTTP client. Made on first use, and anew when the data folder is another.
    static Outbox& Zajednicki();
    // GETs on klijent (which must outlive the outbox), the player's session (Sesija::ZaZahtjeve, for
    // stanje().profil.igracID), the backend address of the build configuration, a generator of its own.
    static Veze VezeIgre(platform::HttpClient& klijent);

    // Keeps upis (saved before this returns) and sends it when it is its resource's turn and its account's
    // session is on. The request completes with the answer of the entry's first sending, or a failure at
    // once when it cannot go now (no session, or its resource waits after a failure); the entry stays
    // either way until the backend has answered it. A request nobody waits for may be dropped.
    std::unique_ptr<BazaZahtjev> enqueue(OutboxUpis upis);

    // Sends every entry whose turn and wait have come, at sada (monotonic seconds; the caller's clock, so
    // that a faster game clock shortens the waits too). Called every frame.
    void Korak(double sada);
    void PostaviCekanja(Cekanja cekanja) { cekanja_ = cekanja; }

    // The entries kept now, in their order.
    std::vector<OutboxUnos> Unosi() const;
    // The wait before the n-th resend (n from 1) for the jitter draw r in [0, 1).
    static double Cekanje(const Cekanja& cekanja, int n, double r);
    // A short fingerprint of a session token, to tell sessions apart without keeping the token.
    static std::string Otisak(std::string_view token);

private:
    struct Stavka {
        OutboxUnos unos;
        // Sendings under the number it holds; an entry loaded with a number may have gone out before.
        int slanjaSaBrojem = 0;
        int neuspjesi = 0;                                                         // failed sendings in a row
        bool uToku = false;                                                        // a sending waits for its answer
        bool zakazati = false;                                                     // failed: its next sending is set at the next Korak
        double sljedece = 0;                                                       // not before this (Korak's clock)
        std::vector<std::weak_ptr<std::optional<platform::HttpResponse>>> cekaju;  // first answers
    };

    // The entry whose turn it is among those of igrac and resurs.
    Stavka* Prva(const OutboxUpis& upis);
    // Sends stavka under sesija when it is that account's and stavka is not under way or waiting out a
    // failure; signs it with a new number when it has none under this session.
    void PosaljiAkoMoze(Stavka& stavka, const std::optional<Sesija>& sesija);
    // The answer to the sending of entry id.
    void Primi(std::uint64_t id, const platform::HttpResponse& odgovor);
    // Hands odgovor to whoever waits for stavka's first answer.
    static void Javi(Stavka& stavka, const platform::HttpResponse& odgovor);
    void Snimi() const;

    std::filesystem::path fajl_;
    Veze veze_;
    Cekanja cekanja_;
    std::list<Stavka> stavke_;  // in order of id (references stay valid)
    std::uint64_t sljedeciId_ = 1;
    std::shared_ptr<bool> zivi_ = std::make_shared<bool>(true);  // answers after the end are dropped
};
