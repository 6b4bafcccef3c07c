// The process-wide game state shared by every screen: static fields only, created with the process and
// never reset as a whole; each screen re-initialises the fields it owns when it starts.
// Everything here is touched on the main thread only.
#pragma once

#include "core/DugmeClass.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class NoobHub;
namespace platform {
class BannerAd;
}

struct Globals {
    Globals() = delete;

    // Copies the start values held in the build configuration, as ciphertext, into stanjeBomba,
    // stanjeLed, stanjeZemljotres, stanjePomoc, bazaAdresaNOVA and bazaKljuc. Runs once at start-up,
    // after the configuration (with its command-line overrides) is installed.
    static void Pokretanje();

    // --- Board and round ---
    // Tile under the finger (1-25), 0 over no tile; written by the tile touch detector.
    static inline int polje = 0;
    // The board's tile records, slots 1-25 (slot 0 is never used); filled when a board screen starts.
    static inline std::array<DugmeClass, 26> dugme{};
    // Current language's words of 4 ... 9 characters, stored form, in file order.
    static inline std::vector<std::string> pitanje4, pitanje5, pitanje6, pitanje7, pitanje8, pitanje9;
    // Current language's letters; entry 0 is never used as a filler.
    static inline std::vector<std::string> alfabet;
    // The three hidden words of the current board, stored form.
    static inline std::string rijec1, rijec2, rijec3;
    // Word 1/2/3 already found in this round.
    static inline bool rijec1Pog = false, rijec2Pog = false, rijec3Pog = false;
    // Tile paths (cell numbers, first letter first) of the three words on the current board.
    static inline std::vector<int> putRijeci1, putRijeci2, putRijeci3;
    // Words used since the list was last cleared; none of them is chosen again.
    static inline std::vector<std::string> vecIzabraneRijeci;
    // Hand-shake between the level-complete banner (sets it after its entrance) and the points count-up
    // (clears it when done).
    static inline bool animZavrsiliNivo = false;

    // --- Language ---
    // "EN", "NJ" (German), "FR", "HR" or "SR".
    static inline std::string jezik;
    // Translation key -> text of the current language.
    static inline std::unordered_map<std::string, std::string> prevod;

    // --- Connections and login state ---
    // Presence connection (invitations, keep-alive) and match connection; each has its flag.
    static inline std::shared_ptr<NoobHub> server;
    static inline bool serverPovezan = false;
    static inline std::shared_ptr<NoobHub> server2;
    static inline bool server2Povezan = false;
    static inline bool povezanSever = false;
    static inline bool povezanFB_Slika = false, povezanFB_Ime = false;
    static inline bool ulogovanBaza = false;
    static inline bool ulogovan = false;
    static inline bool ulogovanKaoGost = false;
    static inline bool automatskoLogovanje = false;
    static inline bool sakrijSifru = false;
    // Seconds since start of the last friend-request download.
    static inline float vrijemeZahtjev = 0;
    static inline int verzijaServera = 0;
    static inline bool prvoStartovanje = true;
    // The registered player's session (Sesija): the token as ciphertext of the build's value encryptor
    // ("" without a session) and the last sequence number sent with it.
    static inline std::string sesijaToken;
    static inline std::int64_t sesijaBroj = 0;
    // The hub ticket "id|expiry|mac" (KartaHuba), presented before every registered subscription; "" when
    // none is held.
    static inline std::string hubKarta;

    // --- Player profile; poeni, coins and the stocks hold ciphertext only ---
    static inline std::string igracID;
    static inline std::string igracIme = "";
    static inline std::string igracSifra = "";
    // The player's avatar picture (a picture asset name).
    static inline std::string igracSlika;
    static inline int igracSlikaNova = 0;
    static inline int igracLevel = 0;
    static inline int igracXP = 0;
    static inline int igracXPSledeciNivo = 0;
    static inline std::string poeni;
    static inline std::string coins;
    static inline std::string stanjeBomba, stanjeLed, stanjeZemljotres, stanjePomoc;

    // --- Match in progress ---
    // 1 = classic, 2 = with power-ups.
    static inline int tipIgre = 0;
    // 1 = random opponent, 2 = friend invited by this player, 3 = invitation accepted.
    static inline int tipIgreMP = 0;
    static inline int LevelCPU = 0;
    // This side generates the boards of the match.
    static inline bool igracStrana = false;
    static inline int pobjeda = 0;
    static inline bool protivnikNapustio = false;
    // 1 round won, 2 match won, 3 draw, 4 round lost, 5 match lost.
    static inline int vrstaPoruke = 0;
    static inline std::string igracSuparnikID, igracSuparnikIme;
    // The hub's ticket of the match being set up or played ("room|idA|idB|start|mac"), from its "MPo".
    static inline std::string kartaMeca;
    static inline std::string igracSuparnikLevel;
    static inline std::string igracSuparnikSlika;
    static inline int igracSuparnikSlikaNova = 0;

    // --- Friends and invitations ---
    static inline std::vector<std::string> prijateljiOnline;
    static inline std::vector<std::string> prijateljiLista;
    // Whole seconds since start of the last online-friends request; -1 = never.
    static inline int vrijemeIzmedjuPrijatelja = -1;
    // Pending game invitation: "Posiljalac", "Ime", "TipIgre", "Slika", "Aktivan".
    static inline std::map<std::string, std::string> pozivZaIgru;
    static inline std::string txtTrazimPrijatelja;
    static inline std::map<std::string, int> zahtjevi;
    // A match offered the store for an empty power-up and the player took it: the main menu opens the
    // store when it is next shown.
    static inline bool otvoriProdavnicu = false;
    // The match type last chosen on the friend picker (1 Classic, 2 Fun); the picker opens with it.
    static inline int tipIgrePrijatelj = 2;

    // --- Backend configuration (ciphertext, decrypted before each request) ---
    // Base address of the web backend.
    static inline std::string bazaAdresaNOVA;
    // The request-signing key.
    static inline std::string bazaKljuc;

    // --- Preferences, advertisements and caches ---
    static inline int brojOdigranihPartija = 0;
    static inline int zvukMuzika = 0;
    static inline int zvukEfekti = 0;
    // The main-menu and matchmaking banners, empty when none exists. The advertising layer owns them; these
    // weak references empty themselves when it frees one (or goes with its engine).
    static inline std::weak_ptr<platform::BannerAd> bannerMainMenu;
    static inline std::weak_ptr<platform::BannerAd> bannerMultiplayer;
    // Ticks of the last rewarded video.
    static inline std::int64_t vrijemeIzmedjuOglasa = 0;
    static inline bool odgledanPrviVideo = false, odgledanDrugiVideo = false;
    // Per leaderboard ("SR11": language, table 1-2, period 1-4): seconds since start of its last
    // download; -75 marks one never downloaded.
    static std::map<std::string, float> vrijemeTabela;
    // Per leaderboard: the last downloaded reply.
    static inline std::map<std::string, std::string> dataTabela;
};
