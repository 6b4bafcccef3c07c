// The end-to-end harness: tessarion processes, headless, each with a demo player, against the real
// tessarion-hub and tessarion-backend on loopback ports of their own. Tests start the servers once, start
// players with the flags they need, and read what the players print ("autoplay: ..." lines).
#pragma once

#include "HubTestSupport.h"
#include "servers/backend/BackendProcess.h"
#include "servers/backend/TempDir.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <array>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dvaigraca {

// The hub, and the backend on a fresh SQLite file with the signing key of the game's development build
// configuration; both stopped, and the folder removed, when destroyed.
class Serveri {
public:
    // On this process's loopback.
    Serveri();
    // Listening on every address of this process's network namespace; the players reach them at `adresa`
    // (a namespace's own address, for players in other namespaces).
    explicit Serveri(std::string adresa);

    unsigned short hubPort() const { return hubPort_; }
    // Where the players reach the servers.
    const std::string& Adresa() const { return adresa_; }
    // Stops the hub (SIGTERM, as an operator restarting it would), and starts it again on the same port.
    void ZaustaviHub();
    void PokreniHub();
    std::string backendUrl() const;
    // A folder that lives as long as the servers (the players' data folders and outputs go there).
    std::filesystem::path Folder(const std::string& ime) const;

    // The body the backend answers to GET `putIUpit` (path and query), or "" when it does not answer.
    std::string Get(const std::string& putIUpit) const;
    // MD5 of `tekst` + the signing key, as the game signs its requests.
    std::string Potpis(const std::string& tekst) const;
    // The body of a private request of player `ime` (password `lozinka`), as the game sends it: a fresh
    // session, then `skripta` ("listaPrijatelja.php") with `upit` (its own keys) and the session's tail.
    std::string PrivatniGet(const std::string& ime, const std::string& lozinka, const std::string& skripta,
        const std::string& upit) const;
    // What the hub logged so far (connections and why they closed), to trace a failed match.
    std::string HubLog() { return hubLog_ + (hub_ ? hub_->log() : std::string()); }

    // The backend goes away at once (SIGKILL, as when its machine fails); Pokreni starts it again on the same
    // port and database.
    void ZaustaviBackend();
    void PokreniBackend();

private:
    tessarion::backend::test::TempDir dir_;
    std::string adresa_ = "127.0.0.1";
    std::string kljuc_;
    std::string kljucFajl_;
    int backendPort_ = 0;
    std::unique_ptr<hubtest::HubProcess> hub_;
    unsigned short hubPort_ = 0;
    // What stopped hubs logged.
    std::string hubLog_;
    std::unique_ptr<tessarion::backend::test::BackendProcess> backend_;
};

// How many times as fast as the wall clock every player's clocks run: the demo players' waits, the round
// clocks and the silence and pause rules all scale together, so two players agree, and a match takes a
// quarter of its wall-clock time. The servers keep the wall clock.
inline constexpr int kBrzinaSata = 4;

// One game process: `--autoplay=mod`, its own data folder, the servers above, its clocks kBrzinaSata times
// as fast, and `flagovi` after those. Its standard output goes to a file that Izlaz reads. Killed when
// destroyed.
class Igrac {
public:
    Igrac(const Serveri& serveri, const std::string& mod, int seed, std::vector<std::string> flagovi = {});
    // The same, run in the named network namespace (made with `ip netns add`); none: this process's.
    Igrac(const Serveri& serveri, const std::string& mod, int seed, std::vector<std::string> flagovi, std::string mreza);
    ~Igrac();
    Igrac(const Igrac&) = delete;
    Igrac& operator=(const Igrac&) = delete;

    std::string Izlaz() const;
    // Stops the process (SIGSTOP: a frozen phone, its connections left open) and lets it go on (SIGCONT).
    void Zamrzni();
    void Odmrzni();
    // What it printed, then what it warned about: for a failed check's message.
    std::string Opis() const;

private:
    std::filesystem::path izlaz_;
    pid_t pid_ = -1;
};

// Waits until every player's output holds `tekst`; false after `rok`.
bool CekajSve(const std::vector<const Igrac*>& igraci, const std::string& tekst, std::chrono::seconds rok);

// The player's profile as a demo player prints it.
struct Profil {
    std::string id;
    int coins = 0, xp = 0, level = 0;
};

// The first match a player's output reports: its result, the profile before and after it.
struct Mec {
    bool pobijedio = false;
    int ja = 0, on = 0, poeni = 0, ispalio = 0, primio = 0;
    Profil prije, poslije;
};
std::optional<Mec> PrviMec(const std::string& izlaz);

// One round of the first match as the player's review kept it: the outcome (Mec::Ishod) and each word with
// the second this player and the opponent found it in (-1: never).
struct Runda {
    int runda = 0, ishod = 0;
    std::array<std::string, 3> rijeci;
    std::array<int, 3> ja{}, on{};
};
std::vector<Runda> PregledPrvogMeca(const std::string& izlaz);

}  // namespace dvaigraca
