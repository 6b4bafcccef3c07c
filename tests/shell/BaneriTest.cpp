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

// Nema and Sakriven are kept apart because hiding leaves the banner alive for a later show, while
// destroying it frees the object and the next show needs a new one.
enum class Baner { Nema,
    Vidljiv,
    Sakriven };

Baner Stanje(const std::weak_ptr<platform::BannerAd>& ref)
{
    const auto baner = ref.lock();
    if (!baner) return Baner::Nema;
    EXPECT_FALSE(baner->destroyed()) << "the shared state keeps a destroyed banner";
    return baner->visible() ? Baner::Vidljiv : Baner::Sakriven;
}

class Baneri_ : public MeniEkran {
protected:
    // Stores a chosen language and a seen first run before the menu loads, so the scenario starts
    // with the banner visible. Without these values the language picker opens over it, which the
    // PrvoPokretanje test relies on.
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
    const std::weak_ptr<platform::BannerAd> lijevi = stanje().uredjaj.bannerMultiplayer;
    ASSERT_FALSE(lijevi.expired());
    Ucitaj();
    d.step();
    EXPECT_TRUE(lijevi.expired()) << "destroyed and freed";

    const std::weak_ptr<platform::BannerAd> prvi = stanje().uredjaj.bannerMainMenu;
    ASSERT_FALSE(prvi.expired());
    EXPECT_EQ(prvi.lock()->element()->size(), (platform::Vec2{320, 70}));
    EXPECT_LT(prvi.lock()->element()->position().y, 0) << "at the bottom";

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
        EXPECT_EQ(Stanje(stanje().uredjaj.bannerMainMenu), k.meni) << k.sta;
        EXPECT_EQ(Stanje(stanje().uredjaj.bannerMultiplayer), k.mec) << k.sta;
    }
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::Single);
    EXPECT_TRUE(prvi.expired()) << "each menu shown makes a new banner, and the old one is freed";

    // The matchmaking banner's own shape.
    Baneri::PostaviMultiplayer(d.engine());
    d.step();
    const auto mec = stanje().uredjaj.bannerMultiplayer.lock();
    ASSERT_NE(mec, nullptr);
    EXPECT_EQ(mec->element()->size(), (platform::Vec2{320, 100}));
    EXPECT_GT(mec->element()->position().y, 0) << "at the top";
}

using PrvoPokretanje = MeniEkran;

// The menu banner's text, and whether it is one of the promotions of the language now set.
std::string TekstBanera()
{
    const auto baner = stanje().uredjaj.bannerMainMenu.lock();
    return baner && baner->loaded() ? baner->element()->find("Text")->get<platform::Label>()->text() : std::string();
}

bool UJeziku(const std::string& tekst)
{
    for (const char* kljuc : {"Reklama.1", "Reklama.2", "Reklama.3", "Reklama.4", "Reklama.5"})
        if (stanje().tabla.prevod.count(kljuc) && stanje().tabla.prevod.at(kljuc) == tekst) return true;
    return false;
}

TEST_F(PrvoPokretanje, TheMenuBannerFollowsTheLanguageChosenOnTheSameVisit)
{
    Ucitaj();
    d.step(2);
    ASSERT_TRUE(aktivan("biranjeJezika"));
    EXPECT_EQ(Stanje(stanje().uredjaj.bannerMainMenu), Baner::Sakriven) << "hidden under the first run's language picker";

    d.tap("btnHR");
    d.step(2);
    EXPECT_EQ(Stanje(stanje().uredjaj.bannerMainMenu), Baner::Vidljiv);
    const std::string hrvatski = TekstBanera();
    EXPECT_TRUE(UJeziku(hrvatski)) << hrvatski;

    d.tap("pomocPocetak/dugme");
    d.tap("jezikBtn");
    d.tap("btnNJ");
    d.step(2);
    const std::string njemacki = TekstBanera();
    EXPECT_TRUE(UJeziku(njemacki)) << njemacki;
    EXPECT_NE(njemacki, hrvatski);
}

}  // namespace
}  // namespace meni
