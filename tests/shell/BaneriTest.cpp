// The two banners through a run of the menu: which screen and panel creates, hides, shows and destroys
// which banner, stepped as one scenario so every row starts from what the row before left.
#include "MeniFixture.h"

#include "core/Baneri.h"
#include "core/KljuceviPrefs.h"
#include "localization/Tast.h"
#include "platform/BannerAd.h"
#include "platform/Label.h"

#include <functional>

namespace meni {
namespace {

enum class Baner { Nema,
    Vidljiv,
    Sakriven };

Baner Stanje(const platform::BannerAd* baner)
{
    if (!baner) return Baner::Nema;
    EXPECT_FALSE(baner->destroyed()) << "Globals keeps a destroyed banner";
    return baner->visible() ? Baner::Vidljiv : Baner::Sakriven;
}

class Baneri_ : public MeniEkran {
protected:
    void SetUp() override
    {
        MeniEkran::SetUp();
        prefs().setString(KljuceviPrefs::jezik, "EN");
        prefs().setInt(KljuceviPrefs::odgledanPrvi, 1);
        prefs().save();
    }
};

TEST_F(Baneri_, WhichScreenAndPanelCreatesHidesAndDestroysWhichBanner)
{
    // The matchmaking banner a previous screen left goes when the menu starts.
    Baneri::PostaviMultiplayer(d.engine());
    d.step();
    platform::BannerAd* lijevi = Globals::bannerMultiplayer;
    ASSERT_NE(lijevi, nullptr);
    Ucitaj();
    d.step();
    EXPECT_TRUE(lijevi->destroyed());

    platform::BannerAd* prvi = Globals::bannerMainMenu;
    ASSERT_NE(prvi, nullptr);
    EXPECT_EQ(prvi->element()->size(), (platform::Vec2{320, 70}));
    EXPECT_LT(prvi->element()->position().y, 0) << "at the bottom";

    const auto tast = [this]() -> Tast& { return *d.element("tast").get<Tast>(); };
    struct Korak {
        const char* sta;
        std::function<void()> radnja;
        Baner meni;
        Baner mec;
    };
    const Korak koraci[] = {
        {"menu shown", [] {}, Baner::Vidljiv, Baner::Nema},
        {"language picker opens", [&] { d.tap("jezikBtn"); }, Baner::Sakriven, Baner::Nema},
        {"a language is chosen", [&] { d.tap("btnEN"); }, Baner::Vidljiv, Baner::Nema},
        {"statistics open", [&] { d.element("statistikaMeni").setActive(true); }, Baner::Sakriven, Baner::Nema},
        {"statistics close", [&] { d.element("statistikaMeni").setActive(false); }, Baner::Vidljiv, Baner::Nema},
        {"friend-name keyboard opens", [&] { tast().Tastatura(d.element("imeTxt").get<platform::Label>(), "", 1, 12, false, true); }, Baner::Sakriven, Baner::Nema},
        {"friend-name keyboard closes", [&] { tast().Zatvori(); }, Baner::Vidljiv, Baner::Nema},
        {"guest keyboard opens", [&] { d.tap("loginGostBtn"); }, Baner::Sakriven, Baner::Nema},
        {"guest keyboard closes", [&] { d.element("tastatura").setActive(false); }, Baner::Vidljiv, Baner::Nema},
        {"application paused", [&] { d.pause(); }, Baner::Sakriven, Baner::Nema},
        {"application resumed", [&] { d.resume(); }, Baner::Vidljiv, Baner::Nema},
        {"matchmaking starts", [&] { Baneri::PostaviMultiplayer(d.engine()); }, Baner::Nema, Baner::Vidljiv},
        {"matchmaking ends", [&] { Baneri::UnistiMultiplayer(); }, Baner::Nema, Baner::Nema},
        {"the menu again", [&] { ASSERT_TRUE(d.load(ImenaEkrana::GlavniMeni).ok()); }, Baner::Vidljiv, Baner::Nema},
        {"one player", [&] { d.tap("igrac1Btn"); }, Baner::Nema, Baner::Nema},
    };
    for (const Korak& k : koraci) {
        k.radnja();
        d.step(2);
        EXPECT_EQ(Stanje(Globals::bannerMainMenu), k.meni) << k.sta;
        EXPECT_EQ(Stanje(Globals::bannerMultiplayer), k.mec) << k.sta;
    }
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::Single);
    EXPECT_TRUE(prvi->destroyed()) << "each menu shown makes a new banner";

    // The matchmaking banner's own shape.
    Baneri::PostaviMultiplayer(d.engine());
    d.step();
    ASSERT_NE(Globals::bannerMultiplayer, nullptr);
    EXPECT_EQ(Globals::bannerMultiplayer->element()->size(), (platform::Vec2{300, 250}));
    EXPECT_GT(Globals::bannerMultiplayer->element()->position().y, 0) << "at the top";
}

}  // namespace
}  // namespace meni
