// The board screens' advertisement calls on the house advertising layer: the full-screen page loads at
// game over and shows on the way out only when loaded; the main menu's banner goes when a game starts.
#include "SingleFixture.h"

#include "core/Konst.h"
#include "localization/Jezik.h"
#include "platform/HouseAds.h"
#include "platform/Picture.h"
#include "single/IgraVezeZadano.h"

namespace {

class Advertising : public SingleEkran {
protected:
    void SetUp() override
    {
        SingleEkran::SetUp();
        Ucitaj();
        veze.Pocni({.vlasnik = &s()});
    }
    platform::HouseAds& oglasi() { return platform::HouseAds::initialize(d.engine(), Konst::appID()); }
    IgraVezeZadano veze;
};

TEST_F(Advertising, FullScreenPageShowsOnlyOnceLoaded)
{
    veze.PrikaziOglas();
    EXPECT_FALSE(oglasi().interstitial(Konst::oglasInterstitial()).showing()) << "not loaded yet";
    veze.UcitajOglas();
    d.step();
    ASSERT_TRUE(veze.OglasUcitan());
    veze.PrikaziOglas();
    EXPECT_TRUE(oglasi().interstitial(Konst::oglasInterstitial()).showing());
    EXPECT_FALSE(veze.OglasUcitan()) << "a shown page must be loaded again";
}

TEST_F(Advertising, FullScreenPageIsOpaqueAndInThePlayersLanguage)
{
    Globals::jezik = "HR";
    Jezik::PostaviJezik(d.engine().resources());
    ASSERT_EQ(Globals::prevod.count("Reklama.1"), 1u);
    veze.UcitajOglas();
    d.step();
    veze.PrikaziOglas();
    ASSERT_TRUE(oglasi().interstitial(Konst::oglasInterstitial()).showing());
    d.step();
    EXPECT_EQ(d.labelText("Interstitial/Text"), Globals::prevod["Reklama.1"]);
    EXPECT_FLOAT_EQ(d.element("Interstitial").get<platform::Picture>()->color().a, 1.0f);
}

TEST_F(Advertising, FailedLoadNeverShows)
{
    oglasi().setLoadOutcome(platform::AdLoadOutcome::Fail);
    veze.UcitajOglas();
    d.step(3);
    EXPECT_FALSE(veze.OglasUcitan());
}

TEST_F(Advertising, MainMenuBannerIsDestroyedWhenAGameStarts)
{
    platform::BannerAd& baner = oglasi().createBanner(Konst::oglasBanner_MainMenu(), {320, 70}, platform::AdPosition::Bottom);
    baner.load(oglasi().defaultRequest());
    baner.show();
    d.step();
    ASSERT_TRUE(baner.visible());
    Globals::bannerMainMenu = &baner;
    veze.UnistiBanerGlavnogMenija();
    EXPECT_EQ(Globals::bannerMainMenu, nullptr);
    EXPECT_FALSE(baner.visible());
    veze.UnistiBanerGlavnogMenija();  // nothing left to destroy
}

}  // namespace
