// The social panels of the main menu, drawn offscreen at 1080x1920:
//  1. leaderboard: time from a tab press to the rows shown, against the real backend (its own process on
//     loopback) whose SQLite database holds 10,000 accounts and 100,000 scores; every press downloads
//     (the panel's 60 s cache is emptied before it); the same presses answered from the cache beside it;
//  2. friend picker: CPU time of the frame that builds 100 friend rows (the picker opened within 30 s of
//     the last online list, so it builds at once from the lists held) and of the frames around it, beside
//     frames of the open picker.
// Usage: social_bench [--presses N] [--openings N]   (run from the build folder: bin/ holds the backend)
#include "app/ScreenCatalog.h"
#include "social/MPIzbor.h"
#include "backend/SqliteStorage.h"
#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "core/KljuceviPrefs.h"
#include "hub/NoobHubSlanje.h"
#include "platform/DataFolder.h"
#include "platform/Label.h"
#include "platform/Preferences.h"
#include "platform/ValueEncryptor.h"
#include "servers/backend/BackendProcess.h"
#include "servers/backend/StoreSessions.h"
#include "support/BenchEngine.h"
#include "support/FrameTimes.h"
#include "support/Menu.h"
#include "support/Tap.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using tessarion::backend::Board;

constexpr int kAccounts = 10'000;
constexpr int kScores = 100'000;

double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Ime(int i)
{
    char ime[16];
    std::snprintf(ime, sizeof ime, "Igrac%05d", i);
    return ime;
}

// 10,000 accounts, ten results each, spread over both tables, the five languages and the last 400 days
// (so the day, week, month and all-time boards differ), written through the backend's own storage.
bool Napuni(const std::string& db)
{
    auto otvorena = tessarion::backend::SqliteStorage::open(db, 1);
    if (!otvorena) {
        std::fprintf(stderr, "%s\n", otvorena.error().c_str());
        return false;
    }
    auto& s = **otvorena;
    const std::int64_t sada = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::mt19937 slucaj(20261224);
    const char* jezici[] = {"en", "nj", "fr", "sr", "hr"};
    const double t0 = WallMs();
    for (int i = 0; i < kAccounts; ++i)
        if (s.createAccount(Ime(i), "x", "uredjaj-" + std::to_string(i), sada, {}) != tessarion::backend::Creation::Created) {
            std::fprintf(stderr, "account %d was not made\n", i);
            return false;
        }
    tessarion::backend::test::StoreSessions sesije(s, sada);
    for (int k = 0; k < kScores; ++k) {
        const int i = k % kAccounts;
        const bool single = slucaj() % 2 == 0;
        const std::int64_t prije = static_cast<std::int64_t>(slucaj() % (400 * 86400));
        s.addScore(sesije.use(Ime(i)), single ? Board::Single : Board::Match, jezici[slucaj() % 5], 50 + slucaj() % 5000,
            single ? 1 + slucaj() % 40 : slucaj() % 2, sada - prije);
    }
    std::printf("database: %d accounts, %d scores written in %.1f s\n", kAccounts, kScores, (WallMs() - t0) / 1000);
    return true;
}

// Frames back to back until `gotovo`, at most 10 s; false when it did not happen.
template <class F>
bool DokNe(platform::Engine& e, F gotovo)
{
    const double kraj = WallMs() + 10'000;
    while (!gotovo()) {
        if (WallMs() > kraj) return false;
        e.step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int pritisaka = 200, otvaranja = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--presses"))
            pritisaka = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--openings"))
            otvaranja = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: %s [--presses N] [--openings N]\n", argv[0]);
            return 2;
        }
    }
    const std::filesystem::path data = bench::FreshMenuData("social-bench");
    platform::Preferences::shared().setInt(KljuceviPrefs::odgledanDrugi, 1);

    const std::string db = (data / "backend.sqlite").string();
    if (!Napuni(db)) return 1;

    const platform::ValueEncryptor& sifra = platform::ValueEncryptor::build();
    std::string kljuc;
    std::unique_ptr<tessarion::backend::test::BackendProcess> backend;
    std::error_code ec;
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "bin";
    ::setenv("TESSARION_BIN", bin.c_str(), 1);
    auto engine = bench::startEngine({.display = platform::DisplayMode::Offscreen, .width = 1080, .height = 1920},
        [&](platform::BuildConfiguration& c) {
            kljuc = sifra.DecryptString(c.encrypted("bazaKljuc"));
            std::ofstream((data / "key").string()) << kljuc;
            backend = std::make_unique<tessarion::backend::test::BackendProcess>(db, (data / "key").string());
            c.overrideBackend("http://127.0.0.1:" + std::to_string(backend->port()) + "/", sifra);
        });
    if (!engine) return 1;
    platform::Engine& e = *engine;
    if (!bench::OpenMainMenu(e)) return 1;
    for (int i = 0; i < 60; ++i) e.step();
    // A registered player with results of their own, as a login leaves the menu.
    stanje().profil.igracIme = stanje().profil.igracID = Ime(42);
    stanje().profil.ulogovanBaza = stanje().veza.povezanSever = true;
    stanje().profil.coins = sifra.EncryptInt(1250);
    for (int i = 0; i < 10; ++i) e.step();

    // 1. Leaderboard: each press a table and period other than the one shown.
    e.find("tabela")->setActive(true);
    auto prikazano = [&] {
        return !e.find("porukaBaza")->activeInHierarchy() && !e.find("red0/txtIme")->get<platform::Label>()->plainText().empty();
    };
    if (!DokNe(e, prikazano)) {
        std::fprintf(stderr, "the first board did not show\n");
        return 1;
    }
    const char* tabele[] = {"tabSingle", "tabMulti"};
    const char* periodi[] = {"tabDnevni", "tabSedmicni", "tabMjesecni", "tabUkupno"};
    // The same presses answered from the panel's cache (every board downloaded within the last 60 s) are the
    // peer: the difference is the download.
    auto pritisni = [&](int k, bool preuzmi) {
        if (preuzmi) stanje().drustvo.dataTabela.clear();
        // A table press every fourth time, a period press otherwise.
        const std::string dugme = k % 4 == 3 ? tabele[(k / 4) % 2] : periodi[(k + 1) % 4];
        const platform::Vec2 p = bench::PressOn(e, dugme);
        e.find("red0/txtIme")->get<platform::Label>()->setText("");
        const double t0 = WallMs();
        e.input().queuePointerUp(p);
        e.step();
        if (!DokNe(e, prikazano)) {
            std::fprintf(stderr, "press %d (%s) showed no rows\n", k + 1, dugme.c_str());
            std::exit(1);
        }
        return WallMs() - t0;
    };
    std::vector<double> doRedova, izCachea;
    for (int k = 0; k < pritisaka; ++k) doRedova.push_back(pritisni(k, true));
    for (int k = 0; k < 8; ++k) pritisni(k, false);
    for (int k = 0; k < pritisaka; ++k) izCachea.push_back(pritisni(k, false));
    bench::PrintTimes("leaderboard tab press to rows shown, downloaded (10,000 accounts, 100,000 scores)", doRedova);
    bench::PrintTimes("leaderboard tab press to rows shown, from the 60 s cache", izCachea);
    std::printf("downloaded / cached, medians: %.2fx\n", bench::Percentile(doRedova, 0.5) / bench::Percentile(izCachea, 0.5));
    e.find("tabela")->setActive(false);

    // 2. Friend picker with 100 friends, 40 of them online.
    stanje().drustvo.prijateljiLista.clear();
    stanje().drustvo.prijateljiOnline.clear();
    for (int i = 0; i < 100; ++i) {
        stanje().drustvo.prijateljiLista.push_back(Ime(i) + "#" + std::to_string(i % 30));
        if (i % 5 < 2) stanje().drustvo.prijateljiOnline.push_back(Ime(i));
    }
    stanje().drustvo.prijateljiOnline.emplace_back();
    e.find("multiplayerMeni")->setActive(true);
    for (int i = 0; i < 10; ++i) e.step();
    std::vector<double> gradnja, okolo;
    for (int k = 0; k < otvaranja; ++k) {
        stanje().drustvo.vrijemeIzmedjuPrijatelja = static_cast<int>(e.time().realTime());
        const platform::Vec2 p = bench::PressOn(e, "mpPrijatelj");
        e.input().queuePointerUp(p);
        const double t0 = bench::ThreadCpuMs();
        e.step();
        gradnja.push_back(bench::ThreadCpuMs() - t0);
        okolo.push_back(gradnja.back());
        for (int f = 0; f < 10; ++f) {
            const double f0 = bench::ThreadCpuMs();
            e.step();
            okolo.push_back(bench::ThreadCpuMs() - f0);
        }
        if (e.find("friendParent")->children().size() < 100) {
            std::fprintf(stderr, "the picker holds %zu rows\n", e.find("friendParent")->children().size());
            return 1;
        }
        bench::Tap(e, "mpIzadji2");
    }
    // The peer: frames of the open picker whose rows are built.
    bench::Tap(e, "mpPrijatelj");
    std::vector<double> otvoren;
    for (int f = 0; f < 200; ++f) {
        const double f0 = bench::ThreadCpuMs();
        e.step();
        otvoren.push_back(bench::ThreadCpuMs() - f0);
    }
    bench::PrintTimes("friend picker: cpu of the frame that builds 100 rows", gradnja);
    bench::PrintTimes("friend picker: cpu per frame, that frame and the 10 after it", okolo);
    bench::PrintTimes("friend picker: cpu per frame, open with its rows built", otvoren);
    std::printf("building frame / open frame, medians: %.2fx; p99 of the frames around the build / open: %.2fx\n",
        bench::Percentile(gradnja, 0.5) / bench::Percentile(otvoren, 0.5),
        bench::Percentile(okolo, 0.99) / bench::Percentile(otvoren, 0.99));
    backend.reset();
    std::filesystem::remove_all(data);
    return 0;
}
