// Baza's routines on the engine's frame loop against the real tessarion-backend on loopback, and the
// handling of friend-request answers.
#include "webapi/Baza.h"

#include "webapi/Outbox.h"
#include "webapi/Sesija.h"
#include "core/Stanje.h"
#include "platform/Controller.h"
#include "platform/Hashcash.h"
#include "platform/DataFolder.h"
#include "platform/ValueEncryptor.h"
#include "servers/backend/BackendProcess.h"
#include "servers/backend/TempDir.h"
#include "support/SesijaNaServeru.h"
#include "support/TestDriver.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>

namespace {

using tessarion::backend::test::BackendProcess;
using tessarion::backend::test::TempDir;

TEST(PrimiZahtjeve, AnswersFillEmptyOrKeepTheRequests)
{
    using Zahtjevi = std::map<std::string, int>;
    const Zahtjevi prije{{"Vuk", 5}};
    const std::pair<const char*, Zahtjevi> cases[] = {
        {"Sova#3|Lisica#12|", {{"Sova", 3}, {"Lisica", 12}}},
        {"NEMA", {}},
        {"Greska", prije},
        // Only the exact words count: anything else is read as a list (here, one without entries).
        {"greska", {}},
        {"Greska\n", {}},
        {"ok", {}},
        {"OK\n", {}},
        // Malformed entries: no "#" is skipped, a bad number counts as 0, the text after the last "|" is no entry.
        {"Sova|Lisica#x|Slon#4|Vuk#9", {{"Lisica", 0}, {"Slon", 4}}},
        {"Sova#3|Sova#8|", {{"Sova", 8}}},
    };
    for (const auto& [odgovor, ocekivano] : cases) {
        stanje().drustvo.zahtjevi = prije;
        Baza::PrimiZahtjeve(odgovor);
        EXPECT_EQ(stanje().drustvo.zahtjevi, ocekivano) << odgovor;
    }
}

class BazaProba : public platform::Controller {
public:
    BazaProba(platform::HttpClient& klijent, Outbox& outbox) : baza(klijent, &outbox) {}
    Baza baza;
};

// A screen whose controller runs Baza's routines, with a real backend behind it.
class BazaNaServeru : public ::testing::Test {
protected:
    TempDir dir;
    const std::string kljuc = "kljuc-za-probu";
    std::unique_ptr<BackendProcess> server = startServer();
    platform::HttpClient klijent{std::chrono::milliseconds(5000)};
    Outbox outbox{dir.file("outbox"), Outbox::VezeIgre(klijent)};
    platform::TestDriver driver;
    BazaProba* proba = nullptr;
    const platform::ValueEncryptor& sifra = platform::ValueEncryptor::build();

    std::unique_ptr<BackendProcess> startServer()
    {
        const std::string keyFile = dir.file("key");
        std::ofstream(keyFile) << kljuc;
        return std::make_unique<BackendProcess>(dir.file("db.sqlite"), keyFile);
    }

    void SetUp() override
    {
        // The session lives beside the saved login, in the preferences of a data folder of the test's own.
        platform::DataFolder::use(dir.file(""));
        driver.engine().screens().add("BazaProba", {.layout = {}, .build = nullptr, .controller = [this] {
                                                        return std::make_unique<BazaProba>(klijent, outbox);
                                                    }});
        ASSERT_TRUE(driver.load("BazaProba").ok());
        proba = driver.engine().root().get<BazaProba>();
        ASSERT_NE(proba, nullptr);
        useBackendAt(server->port());
        stanje().profil.ulogovan = true;
        stanje().profil.ulogovanKaoGost = false;
        stanje().profil.igracID = stanje().profil.igracIme = "Slon";
        stanje().tabla.jezik = "NJ";
        stanje().drustvo.zahtjevi.clear();
    }

    void TearDown() override { Sesija::Zavrsi(); }

    std::string adresa() const { return sifra.DecryptString(stanje().veza.bazaAdresaNOVA); }

    // The game's own session for `ime`, as a login leaves it.
    void PrijaviSe(const std::string& ime, const std::string& lozinka, const std::string& uredjaj)
    {
        const std::optional<std::string> token = Sesija::Token(request(proba->baza.Adrese().getSesija(ime, lozinka, uredjaj)));
        ASSERT_TRUE(token) << "no session for " << ime;
        Sesija::Pocni(*token, false);
    }

    void useBackendAt(int port)
    {
        stanje().veza.bazaAdresaNOVA = sifra.EncryptString("http://127.0.0.1:" + std::to_string(port) + "/");
        stanje().veza.bazaKljuc = sifra.EncryptString(kljuc);
    }

    // The player's counters as the game holds them: coins and stocks encrypted, level and XP plain.
    void postaviBrojace(const Brojaci& b)
    {
        stanje().profil.coins = sifra.EncryptInt(b.coins);
        stanje().profil.stanjeBomba = sifra.EncryptInt(b.zalihe[0]);
        stanje().profil.stanjeLed = sifra.EncryptInt(b.zalihe[1]);
        stanje().profil.stanjeZemljotres = sifra.EncryptInt(b.zalihe[2]);
        stanje().profil.stanjePomoc = sifra.EncryptInt(b.zalihe[3]);
        stanje().profil.igracLevel = b.level;
        stanje().profil.igracXP = b.xp;
    }

    // Runs routine on the screen's controller until it ends; fails after 10 s of real time.
    void run(platform::Routine routine)
    {
        const platform::RoutineHandle handle = proba->startRoutine(std::move(routine));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (proba->routineRunning(handle)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the routine did not finish";
            driver.step();
        }
    }

    // The body of one GET made through Baza, as a routine on the screen would make it.
    std::string request(const std::string& url)
    {
        std::string body;
        run([](Baza& baza, std::string url, std::string& body) -> platform::Routine {
            const auto zahtjev = baza.posalji(url);
            co_await *zahtjev;
            body = zahtjev->odgovor();
        }(proba->baza, url, body));
        return body;
    }
};

TEST_F(BazaNaServeru, ScoresAndCountersReachTheBackendOnlyForRegisteredPlayers)
{
    const BazaUrl adrese = proba->baza.Adrese();
    ASSERT_EQ(request(adrese.addNewUser("Slon", "lozinka", "uredjaj-1")), "OK");
    PrijaviSe("Slon", "lozinka", "uredjaj-1");

    stanje().profil.poeni = sifra.EncryptInt(340);
    run(proba->baza.PosaljiPoene(TabelaPoena::Single, 12));
    EXPECT_EQ(request(adrese.getPoeni("Slon", 1, 1, stanje().tabla.jezik)), "340|12#1#Slon|340|12|0");

    postaviBrojace({12, 1, 0, 3, 2, 4, 350});
    run(proba->baza.PosaljiData());
    EXPECT_EQ(request(adrese.getDataNovi("Slon", "lozinka")), "12|1|0|3|2|4|350|0");

    // A guest (or a player who is not logged in) sends nothing.
    for (const auto& [ulogovan, gost] : {std::pair{true, true}, std::pair{false, false}}) {
        stanje().profil.ulogovan = ulogovan;
        stanje().profil.ulogovanKaoGost = gost;
        stanje().profil.poeni = sifra.EncryptInt(999);
        stanje().profil.coins = sifra.EncryptInt(999);
        const platform::RoutineHandle poeni = proba->startRoutine(proba->baza.PosaljiPoene(TabelaPoena::Single, 20));
        const platform::RoutineHandle data = proba->startRoutine(proba->baza.PosaljiData());
        EXPECT_FALSE(proba->routineRunning(poeni));
        EXPECT_FALSE(proba->routineRunning(data));
        // Nor does a guest keep any other write: it fails at once.
        if (gost) EXPECT_TRUE(proba->baza.DodajPrijatelja("Sova")->neuspjeh());
        EXPECT_EQ(klijent.inFlight(), 0u);
        EXPECT_TRUE(outbox.Unosi().empty());
    }
    EXPECT_EQ(request(adrese.getPoeni("Slon", 1, 1, "NJ")), "340|12#1#Slon|340|12|0");
    EXPECT_EQ(request(adrese.getDataNovi("Slon", "lozinka")), "12|1|0|3|2|4|350|0");
}

// A word reported from the review goes out through the outbox and is kept: it counts toward the account's
// five a day, and the same word once only.
TEST_F(BazaNaServeru, AReportedWordGoesThroughTheOutboxAndCountsOnce)
{
    const BazaUrl adrese = proba->baza.Adrese();
    ASSERT_EQ(request(adrese.addNewUser("Slon", "lozinka", "uredjaj-1")), "OK");
    PrijaviSe("Slon", "lozinka", "uredjaj-1");
    stanje().tabla.jezik = "HR";
    run(proba->baza.PrijaviRijec("2O\xC5\xBD"
                                 "A",
        RazlogPrijave::Uvredljiva));
    run(proba->baza.PrijaviRijec("2O\xC5\xBD"
                                 "A",
        RazlogPrijave::NijeRijec));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!outbox.Unosi().empty() && std::chrono::steady_clock::now() < deadline)
        driver.step();
    ASSERT_TRUE(outbox.Unosi().empty()) << "the backend answered both";
    for (const char* rijec : {"KU\xC4\x86"
                              "A",
             "STOL", "MORE", "CESTA"})
        EXPECT_EQ(request(proba->baza.Adrese().prijaviRijec("Slon", rijec, "HR", RazlogPrijave::NijeRijec)), "OK") << rijec;
    EXPECT_EQ(request(proba->baza.Adrese().prijaviRijec("Slon", "RIJEKA", "HR", RazlogPrijave::NijeRijec)), "Limit");
}

// A write whose answer was lost is sent again with its number: the backend, which applied it, says the
// number is taken, and the copy changes nothing, even after a newer write of the same counters.
TEST_F(BazaNaServeru, AResentCopyOfAnAppliedWriteCountsOnce)
{
    ASSERT_EQ(request(proba->baza.Adrese().addNewUser("Slon", "lozinka", "uredjaj-1")), "OK");
    PrijaviSe("Slon", "lozinka", "uredjaj-1");

    postaviBrojace({10, 0, 0, 0, 0, 2, 5});
    const platform::RoutineHandle prva = proba->startRoutine(proba->baza.PosaljiData());
    // What the file holds while the save is on its way: the write and its number, as after a crash.
    ASSERT_EQ(klijent.inFlight(), 1u);
    std::filesystem::copy_file(dir.file("outbox"), dir.file("kopija"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (proba->routineRunning(prva)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        driver.step();
    }
    EXPECT_TRUE(outbox.Unosi().empty());
    postaviBrojace({20, 0, 0, 0, 0, 2, 5});
    run(proba->baza.PosaljiData());
    ASSERT_EQ(request(proba->baza.Adrese().getDataNovi("Slon", "lozinka")), "20|0|0|0|0|2|5|0");

    Outbox kopija(dir.file("kopija"), Outbox::VezeIgre(klijent));
    ASSERT_EQ(kopija.Unosi().size(), 1u);
    kopija.Korak(0);
    while (!kopija.Unosi().empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline + std::chrono::seconds(10)) << "the copy was not answered";
        driver.step();
    }
    EXPECT_EQ(request(proba->baza.Adrese().getDataNovi("Slon", "lozinka")), "20|0|0|0|0|2|5|0") << "the old copy did not count";
}

TEST_F(BazaNaServeru, ASignUpChallengeSolvedInSlicesIsTakenByTheBackend)
{
    // A backend that asks work past its first sign-up.
    server = std::make_unique<BackendProcess>(dir.file("rad.sqlite"), dir.file("key"),
        std::vector<std::string>{"--sign-up-burst", "1", "--sign-ups-per-minute", "1", "--sign-up-max-bits", "12"});
    useBackendAt(server->port());
    const BazaUrl adrese = proba->baza.Adrese();
    ASSERT_EQ(request(adrese.addNewUser("Slon", "lozinka", "u1")), "OK");
    const std::string izazov = request(adrese.getIzazov());
    EXPECT_EQ(request(adrese.addNewUser("Sova", "lozinka", "u2")), "Greska") << "work is asked now";

    platform::Hashcash rad(izazov);
    ASSERT_TRUE(rad.valid()) << izazov;
    // With no time to spare, each call hashes one slice of 256 nonces, on from where the last stopped.
    unsigned long long kriski = 1;
    while (!rad.work(std::chrono::microseconds(0))) ++kriski;
    EXPECT_EQ(std::stoull(rad.nonce(), nullptr, 16) / 256, kriski - 1) << rad.nonce();
    EXPECT_EQ(request(adrese.addNewUser("Sova", "lozinka", "u2", izazov, rad.nonce())), "OK");
    EXPECT_EQ(request(adrese.addNewUser("Vuk", "lozinka", "u3", izazov, rad.nonce())), "Greska") << "used once";
    EXPECT_EQ(request(adrese.getDataNovi("Sova", "lozinka", "u2")), "100|2|2|2|3|1|0|0");

    // Not a challenge: nothing to solve.
    for (const std::string nije : {"", "Greska", "1|2", "1|2|x|m", "1|2|99|m"}) EXPECT_FALSE(platform::Hashcash(nije).valid()) << nije;
}

TEST_F(BazaNaServeru, FriendRequestsAreDownloadedAndKeptAfterAFailure)
{
    const BazaUrl adrese = proba->baza.Adrese();
    ASSERT_EQ(request(adrese.addNewUser("Slon", "lozinka", "u1")), "OK");
    ASSERT_EQ(request(adrese.addNewUser("Sova", "lozinka", "u2")), "OK");
    ASSERT_EQ(request(adrese.addNewUser("Lisica", "lozinka", "u3")), "OK");
    // Sova and Lisica write as themselves; the game is logged in as Slon.
    const BazaUrl sova = sesijatest::SaSesijom(adresa(), kljuc, "Sova", "lozinka", "u2");
    const BazaUrl lisica = sesijatest::SaSesijom(adresa(), kljuc, "Lisica", "lozinka", "u3");
    ASSERT_EQ(request(sova.ubaciSliku("Sova", 3)), "OK");
    ASSERT_EQ(request(lisica.ubaciSliku("Lisica", 12)), "OK");
    PrijaviSe("Slon", "lozinka", "u1");

    int obavjestenja = 0;
    proba->baza.pozivZaPrijateljstvo = [&] { ++obavjestenja; };
    run(proba->baza.SkiniZahtjeve(true));
    EXPECT_TRUE(stanje().drustvo.zahtjevi.empty());
    EXPECT_EQ(obavjestenja, 0);

    ASSERT_EQ(request(sova.dodajPrijatelja("Sova", "Slon")), "OK");
    ASSERT_EQ(request(lisica.dodajPrijatelja("Lisica", "Slon")), "OK");
    run(proba->baza.SkiniZahtjeve(false));
    EXPECT_EQ(stanje().drustvo.zahtjevi, (std::map<std::string, int>{{"Sova", 3}, {"Lisica", 12}}));
    EXPECT_EQ(obavjestenja, 0) << "only the main menu's call shows the notice";
    run(proba->baza.SkiniZahtjeve(true));
    EXPECT_EQ(obavjestenja, 1);
    // A guest gets the requests but never the notice.
    stanje().profil.ulogovanKaoGost = true;
    stanje().drustvo.zahtjevi.clear();
    run(proba->baza.SkiniZahtjeve(true));
    stanje().profil.ulogovanKaoGost = false;
    EXPECT_EQ(stanje().drustvo.zahtjevi.size(), 2u);
    EXPECT_EQ(obavjestenja, 1);

    // The backend is gone: the request fails and the requests stay as they were.
    server->stop(SIGKILL);
    server.reset();
    run(proba->baza.SkiniZahtjeve(true));
    EXPECT_EQ(stanje().drustvo.zahtjevi, (std::map<std::string, int>{{"Sova", 3}, {"Lisica", 12}}));
}

TEST_F(BazaNaServeru, ASaveStartedJustBeforeAScreenChangeStillReachesTheBackend)
{
    driver.engine().screens().add("Druga", {.layout = {}, .build = nullptr, .controller = nullptr});
    ASSERT_EQ(request(proba->baza.Adrese().addNewUser("Slon", "lozinka", "uredjaj-1")), "OK");
    PrijaviSe("Slon", "lozinka", "uredjaj-1");
    postaviBrojace({77, 2, 1, 0, 5, 3, 120});

    // The save is issued and its screen goes away before the routine ever waits a frame: the routine, its
    // Baza and the controller are destroyed with the request still in flight.
    proba->startRoutine(proba->baza.PosaljiData());
    ASSERT_EQ(klijent.inFlight(), 1u);
    ASSERT_TRUE(driver.engine().loadScreenNow("Druga").ok());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (klijent.inFlight() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the engine did not carry the request";
        driver.step();
    }

    ASSERT_TRUE(driver.load("BazaProba").ok());
    proba = driver.engine().root().get<BazaProba>();
    EXPECT_EQ(request(proba->baza.Adrese().getDataNovi("Slon", "lozinka")), "77|2|1|0|5|3|120|0");

    // The same for a save fired as the application goes to the background: no frames run while paused,
    // the request still goes out.
    postaviBrojace({78, 2, 1, 0, 5, 3, 125});
    proba->startRoutine(proba->baza.PosaljiData());
    driver.pause();
    const auto pausedDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (klijent.inFlight() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), pausedDeadline) << "a pause held the request back";
        driver.step();
    }
    driver.resume();
    EXPECT_EQ(request(proba->baza.Adrese().getDataNovi("Slon", "lozinka")), "78|2|1|0|5|3|125|0");
}

}  // namespace
