// The board screens' full-screen advertisement on the real house advertising layer: made with its request
// when the screen starts, loaded at game over, shown on the way out through the end button only once
// loaded, never after the exit dialog, and never a page an earlier visit loaded. The main menu's banner
// goes when a game starts.
#include "SingleFixture.h"

#include "core/Baneri.h"
#include "core/Konst.h"
#include "localization/Jezik.h"
#include "platform/BannerAd.h"
#include "platform/HouseAds.h"
#include "platform/Picture.h"
#include "single/AutoIgrac.h"
#include "single/IgraVezeZadano.h"

namespace {

class Advertising : public SingleEkran {
protected:
    void SetUp() override
    {
        SingleEkran::SetUp();
        d.engine().screens().add(ImenaEkrana::Single,
            {.layout = ImenaEkrana::Single, .build = {}, .controller = [] {
                 return std::make_unique<Single>(std::make_unique<IgraVezeZadano>());
             }});
    }
    platform::HouseAds& oglasi() { return platform::HouseAds::initialize(d.engine(), Konst::appID()); }
    bool stranica() { return d.engine().find("HouseAds/Interstitial") != nullptr; }
};

enum class Izlaz { DugmeOdmah,
    DugmePoslije,
    Dijalog };

struct Slucaj {
    const char* ime;
    platform::AdLoadOutcome ucitavanje;
    Izlaz izlaz;
    bool stranica;
};

class FullScreenPage : public Advertising, public ::testing::WithParamInterface<Slucaj> {};

TEST_P(FullScreenPage, OnTheWayOutOfAFinishedGame)
{
    oglasi().setLoadOutcome(GetParam().ucitavanje);
    Ucitaj();
    d.step(3);
    EXPECT_FALSE(stranica());
    if (GetParam().izlaz == Izlaz::Dijalog) d.back();  // the dialog is open when the clock runs out
    s().KrajIgre();
    switch (GetParam().izlaz) {
        case Izlaz::DugmeOdmah:  // before the load has finished
            s().KrajIgre_DugmeClick();
            break;
        case Izlaz::DugmePoslije:
            // The game-over panel follows the review of the unfound words.
            d.stepSeconds(PregledRunde::kTrajanje + 0.1);
            d.tap("krajIgreDugme");
            break;
        case Izlaz::Dijalog:
            d.step(2);
            d.back();
            d.tap("izlazakDa");
            break;
    }
    d.step();
    EXPECT_EQ(d.engine().screenName(), "Main_Menu");
    EXPECT_EQ(stranica(), GetParam().stranica);
}

INSTANTIATE_TEST_SUITE_P(Ways, FullScreenPage,
    ::testing::Values(Slucaj{"EndButtonOnceLoaded", platform::AdLoadOutcome::Succeed, Izlaz::DugmePoslije, true},
        Slucaj{"EndButtonBeforeTheLoad", platform::AdLoadOutcome::Succeed, Izlaz::DugmeOdmah, false},
        Slucaj{"EndButtonAfterAFailedLoad", platform::AdLoadOutcome::Fail, Izlaz::DugmePoslije, false},
        Slucaj{"ExitDialogOnceLoaded", platform::AdLoadOutcome::Succeed, Izlaz::Dijalog, false}),
    [](const auto& info) { return std::string(info.param.ime); });

TEST_F(Advertising, ANewGameNeverShowsAPageAnEarlierGameLoaded)
{
    Ucitaj();
    d.back();
    s().KrajIgre();
    d.step(2);  // loaded, then left through the exit dialog: not shown
    d.tap("izlazakDa");
    d.step();
    ASSERT_FALSE(stranica());

    Ucitaj();
    s().KrajIgre();
    s().KrajIgre_DugmeClick();  // this game's page has not loaded yet
    d.step();
    EXPECT_FALSE(stranica());
}

TEST_F(Advertising, FullScreenPageIsOpaqueAndInThePlayersLanguage)
{
    stanje().tabla.jezik = "HR";
    Jezik::PostaviJezik(d.engine().resources());
    ASSERT_EQ(stanje().tabla.prevod.count("Reklama.1"), 1u);
    Ucitaj();
    s().KrajIgre();
    d.stepSeconds(PregledRunde::kTrajanje + 0.1);
    d.tap("krajIgreDugme");
    d.step();
    ASSERT_TRUE(stranica());
    EXPECT_EQ(d.labelText("Interstitial/Text"), stanje().tabla.prevod["Reklama.1"]);
    EXPECT_FLOAT_EQ(d.element("Interstitial").get<platform::Picture>()->color().a, 1.0f);
}

TEST_F(Advertising, TheDemoPlayerClosesThePageOfAFinishedGameAndPlaysOn)
{
    Ucitaj();
    AutoIgrac& igrac = AutoIgrac::Pokreni(d.engine(), 5);
    s().vrijeme = 0.01f;  // the clock runs out at once
    ASSERT_TRUE(Cekaj([&] { return stranica(); }, 20)) << "the finished game's page is up";
    ASSERT_TRUE(Cekaj([&] { return !stranica() && d.engine().screenName() == ImenaEkrana::Single; }, 20));
    d.step();
    const int prije = igrac.pogodjeno();
    EXPECT_TRUE(Cekaj([&] { return igrac.pogodjeno() > prije; }, 30)) << "it plays the next game";
}

TEST_F(Advertising, MainMenuBannerIsDestroyedWhenAGameStarts)
{
    Baneri::PostaviMainMenu(d.engine());
    d.step();
    const std::weak_ptr<platform::BannerAd> baner = stanje().uredjaj.bannerMainMenu;
    ASSERT_TRUE(baner.lock() && baner.lock()->visible());
    Ucitaj();
    d.step();
    EXPECT_TRUE(stanje().uredjaj.bannerMainMenu.expired());
    EXPECT_TRUE(baner.expired()) << "destroyed and freed";
}

}  // namespace
