// The main menu's rewarded video on the house advertising layer, with a clock of the test: the 240 s gap
// kept across runs and after a clock set back, the offer only while someone is logged in, the reward for a
// guest (this run only) and a registered player (to the stand-in backend), a failed load, an error inside a
// handler; and the share button's text.
#include "Serveri.h"

#include "webapi/Sesija.h"
#include "core/KljuceviPrefs.h"
#include "platform/HouseAds.h"
#include "platform/ShareSheet.h"

#include <functional>
#include <stdexcept>

namespace meni {
namespace {

constexpr std::int64_t kSekunda = platform::Clock::kTicksPerSecond;
// Some local date and time, as ticks.
constexpr std::int64_t kT0 = 638'000'000'000'000'000;

class Nagrada : public MeniEkran {
protected:
    void SetUp() override
    {
        MeniEkran::SetUp();
        KoristiBackend(backend.port(), "k");
        backend.Odgovor("OK");
        prefs().setString(KljuceviPrefs::jezik, "EN");
        prefs().setInt(KljuceviPrefs::odgledanPrvi, 1);
        prefs().save();
    }

    // The menu with the test's clock; logged in (as a guest or registered) with 100 coins when asked.
    void Otvori(bool ulogovan, bool gost = false)
    {
        Ucitaj();
        m().lokalnoVrijeme = [this] { return sada; };
        if (!ulogovan) return;
        stanje().profil.ulogovan = stanje().profil.ulogovanBaza = true;
        stanje().profil.ulogovanKaoGost = gost;
        stanje().profil.igracID = "ana1";
        // A registered player's login leaves a session, which its writes go out under.
        if (!gost) Sesija::Pocni(std::string(64, 'a'), false);
        stanje().profil.coins = m().sifra.EncryptInt(100);
        m().AzurirajDugmice();
        d.step(3);
    }
    platform::RewardedVideo& video() { return platform::HouseAds::find(d.engine())->rewardedVideo(); }
    bool ponuda() { return aktivan("RewardedOglas"); }
    // A whole timer period later.
    void Period() { d.stepSeconds(30.1); }

    std::int64_t sada = kT0;
    LazniBackend backend;
};

struct Razmak {
    const char* ime;
    const char* sacuvano;                               // "vrijemeOglas" as the last run left it
    std::vector<std::pair<std::int64_t, bool>> satovi;  // the clock, and whether the next runs offer
};

class Gap : public Nagrada, public ::testing::WithParamInterface<Razmak> {};

TEST_P(Gap, TheOfferWaitsMoreThan240SecondsAfterTheLastStart)
{
    prefs().setString(KljuceviPrefs::vrijemeOglas, GetParam().sacuvano);
    prefs().save();
    sada = GetParam().satovi.front().first;
    Otvori(true);
    for (const auto& [sat, nudi] : GetParam().satovi) {
        sada = sat;
        Period();
        EXPECT_EQ(ponuda(), nudi) << "clock " << (sat - kT0) / kSekunda << " s after the stored start";
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, Gap,
    ::testing::Values(
        // Started 100 s before the program closed; the new run begins at once.
        Razmak{"RestartedAfterAVideo", "638000000000000000", {{kT0 + 100 * kSekunda, false}, {kT0 + 240 * kSekunda, false}, {kT0 + 241 * kSekunda, true}}},
        Razmak{"ClockSetBackAnHour", "638000000000000000", {{kT0 - 3600 * kSekunda, false}, {kT0 + 200 * kSekunda, false}, {kT0 + 241 * kSekunda, true}}},
        Razmak{"StoredValueNotANumber", "12ab", {{kT0, true}}}),
    [](const auto& info) { return std::string(info.param.ime); });

TEST_F(Nagrada, NoOfferWhileNobodyIsLoggedInAndLogoutHidesIt)
{
    Otvori(false);
    video().load({}, "unit");
    d.step(2);
    ASSERT_TRUE(video().isLoaded());
    m().UcitajNagradniOglas();
    Period();
    EXPECT_FALSE(ponuda()) << "a loaded video is not offered to nobody";

    stanje().profil.ulogovan = stanje().profil.ulogovanKaoGost = true;
    m().AzurirajDugmice();
    d.step(2);
    ASSERT_TRUE(ponuda());
    m().LogoutClick();
    d.step();
    EXPECT_FALSE(ponuda());
    Period();
    EXPECT_FALSE(ponuda());
}

struct Igrac {
    const char* ime;
    bool gost;
};

class Reward : public Nagrada, public ::testing::WithParamInterface<Igrac> {};

TEST_P(Reward, WatchingTheVideoStampsTheStartAndGivesTheCoins)
{
    Otvori(true, GetParam().gost);
    ASSERT_TRUE(ponuda());
    sada = kT0 + 7 * kSekunda;
    d.tap("RewardedOglasDugme");
    d.step(2);
    EXPECT_FALSE(ponuda());
    EXPECT_EQ(stanje().uredjaj.vrijemeIzmedjuOglasa, sada) << "stamped when the video starts";
    EXPECT_EQ(prefs().getString(KljuceviPrefs::vrijemeOglas), std::to_string(sada));

    d.stepSeconds(platform::RewardedVideo::kSeconds + 0.5);
    ASSERT_TRUE(aktivan("RewardedOglasNagrada"));
    EXPECT_EQ(m().sifra.DecryptInt(stanje().profil.coins), 120);
    EXPECT_EQ(d.labelText("nagradaTxt"), "+20");
    d.tap("nagradaOK");
    EXPECT_FALSE(aktivan("RewardedOglasNagrada"));
    EXPECT_EQ(d.labelText("coinsTxt"), "120");

    if (GetParam().gost) {
        Cekaj([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(backend.zahtjevi(), 0) << "a guest's coins are for this run only";
    } else {
        ASSERT_TRUE(Cekaj([&] { return backend.zahtjevi("/addDataNovi.php") == 1; }));
        EXPECT_NE(backend.zadnji().find("ID=ana1"), std::string::npos);
        EXPECT_NE(backend.zadnji().find("c=120"), std::string::npos) << backend.zadnji();
    }
    Period();
    EXPECT_FALSE(ponuda()) << "the next offer waits for the gap";
}

INSTANTIATE_TEST_SUITE_P(Players, Reward, ::testing::Values(Igrac{"Guest", true}, Igrac{"Registered", false}),
    [](const auto& info) { return std::string(info.param.ime); });

TEST_F(Nagrada, AFailedLoadHidesTheOfferAndTheRewardPanel)
{
    Otvori(false);
    platform::HouseAds::find(d.engine())->setLoadOutcome(platform::AdLoadOutcome::Fail);
    d.element("RewardedOglas").setActive(true);
    d.element("RewardedOglasNagrada").setActive(true);
    stanje().profil.ulogovan = stanje().profil.ulogovanKaoGost = true;
    m().AzurirajDugmice();
    d.step(3);
    EXPECT_FALSE(ponuda());
    EXPECT_FALSE(aktivan("RewardedOglasNagrada"));
}

TEST_F(Nagrada, AnErrorInsideAHandlerStopsTheGameWithItsMessage)
{
    Otvori(false);
    m().lokalnoVrijeme = []() -> std::int64_t { throw std::runtime_error("clock unavailable"); };
    stanje().profil.ulogovan = stanje().profil.ulogovanKaoGost = true;
    m().AzurirajDugmice();
    EXPECT_THROW(d.step(3), std::runtime_error) << "the handler's error is no longer swallowed";
    EXPECT_TRUE(d.engine().quitting());
    EXPECT_EQ(d.engine().fatalError(), "unexpected exception: clock unavailable");
}

// A panel opened while the offer is up lies over it: a tap on the panel's control reaches the control,
// whether the control lies under the offer or where the offer lay before (over the title).
TEST_F(Nagrada, AnOpenPanelTakesTheTapsWhereTheOfferLies)
{
    prefs().setInt(KljuceviPrefs::odgledanDrugi, 1);  // no tutorial over the mode picker
    Otvori(true);
    ASSERT_TRUE(ponuda());
    struct Panel {
        const char* panel;
        std::function<void()> otvori;
        const char* kontrola;
        bool ispodPonude;
        std::function<bool()> uradila;  // what the control does
    };
    const Panel paneli[] = {
        {"statistikaMeni", [&] { d.tap("slikaBtn"); }, "statIzadji", true, [&] { return !aktivan("statistikaMeni"); }},
        {"multiplayerMeni", [&] { d.tap("igraca2Btn"); }, "mpIzadji", true, [&] { return !aktivan("multiplayerMeni"); }},
        {"dodajPrijatelja", [&] { d.element("dodajPrijatelja").setActive(true); }, "dodajPrijatelja/korisnik", false,
            [&] { return aktivan("tast"); }},
    };
    for (const Panel& p : paneli) {
        p.otvori();
        d.step();
        ASSERT_TRUE(aktivan(p.panel)) << p.panel;
        const platform::Vec2 tu = d.element(p.kontrola).worldCenter();
        ASSERT_EQ(d.element("RewardedOglas").containsWorldPoint(tu), p.ispodPonude) << p.kontrola;
        d.tap(p.kontrola);
        d.step();
        EXPECT_TRUE(p.uradila()) << p.kontrola << " did not get the tap";
        EXPECT_TRUE(ponuda()) << "still offered after " << p.panel;
        d.element(p.panel).setActive(false);
    }
}

TEST_F(Nagrada, ShareCopiesTheTranslatedTextAndTheStorePageOnlyWhileLoggedIn)
{
    Otvori(false);
    EXPECT_FALSE(aktivan("shareButton"));
    Otvori(true, true);
    ASSERT_TRUE(aktivan("shareButton"));
    d.tap("shareButton");
    EXPECT_EQ(platform::ShareSheet::lastText(),
        stanje().tabla.prevod.at("Share.ProbajIgru") + " - https://play.google.com/store/apps/details?id=net.tessarion.wordsearch");
}

}  // namespace
}  // namespace meni
