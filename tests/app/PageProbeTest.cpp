// The browser tests' probe on the first run's menu: the rectangle it gives for an element is where a
// tap reaches that element, shown elements only; whether a press there reaches a click handler; the
// language and the login as the menu has them.
#include "app/PageProbe.h"

#include "MeniFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

class PageProbeTest : public meni::MeniEkran {
protected:
    nlohmann::json ask(std::string_view question, std::string_view argument = {})
    {
        return nlohmann::json::parse(app::PageProbe(d.engine()).answer(question, argument));
    }

    // The element a tap at the centre of the probe's rectangle for `name` lands on, or nullptr.
    platform::Element* tappedAt(std::string_view name)
    {
        const nlohmann::json r = ask("element", name);
        if (r.is_null()) return nullptr;
        const platform::Vec2 centre{r["x"].get<float>() + r["width"].get<float>() / 2,
            r["y"].get<float>() + r["height"].get<float>() / 2};
        return d.engine().hitTest(d.engine().screenToCanvas(centre));
    }

    // True when `hit` is the element `name` or lies inside it.
    bool within(const platform::Element* hit, std::string_view name)
    {
        const platform::Element* target = d.engine().find(name);
        for (; hit; hit = hit->parent())
            if (hit == target) return true;
        return false;
    }
};

TEST_F(PageProbeTest, ElementsAreFoundWhereATapReachesThemAndOnlyWhileShown)
{
    Ucitaj();
    ASSERT_TRUE(aktivan("btnEN")) << "the first run shows the language picker";
    EXPECT_EQ(ask("screen"), "Main_Menu");
    EXPECT_TRUE(ask("language").is_null());
    EXPECT_TRUE(ask("login").is_null());
    EXPECT_TRUE(ask("board").is_null()) << "no board on the menu";
    for (const char* button : {"btnEN", "btnFR", "btnSR"}) EXPECT_TRUE(within(tappedAt(button), button)) << button;
    EXPECT_TRUE(ask("element", "noSuchElement").is_null());
    EXPECT_TRUE(ask("what", "btnEN").is_null());

    d.tap("btnEN");
    d.step(30);
    EXPECT_EQ(ask("language"), "EN");
    EXPECT_TRUE(ask("element", "btnEN").is_null()) << "the picker is closed";
    if (aktivan("pomocPocetak/dugme")) d.tap("pomocPocetak/dugme");
    d.step(30);
    d.tap("loginGostBtn");
    d.step(30);
    ASSERT_TRUE(aktivan("tastatura/tipke/0"));
    EXPECT_EQ(ask("text", "tastatura/tipke/0/Text"), d.element("tastatura/tipke/0/Text").get<platform::Label>()->text());
    EXPECT_TRUE(within(tappedAt("tastatura/tipke/0"), "tastatura/tipke/0"));
    EXPECT_TRUE(ask("text", "tastatura").is_null()) << "a panel has no label";
}

TEST_F(PageProbeTest, TapsTellsWhetherAPressOnAShownElementReachesAClickHandler)
{
    Ucitaj();
    d.tap("btnEN");
    d.step(30);
    if (aktivan("pomocPocetak/dugme")) d.tap("pomocPocetak/dugme");
    d.step(30);
    EXPECT_EQ(ask("taps", "loginBtn"), true);
    EXPECT_TRUE(ask("taps", "objKreiraj/btnKreiraj").is_null()) << "the account form is not shown yet";
    d.tap("loginBtn");
    d.tap("objOsnovni/btnKreiraj");
    ASSERT_TRUE(aktivan("objKreiraj/btnKreiraj"));
    EXPECT_EQ(ask("taps", "objKreiraj/btnKreiraj"), false) << "Create is greyed out while the fields are empty";
    d.tap("objKreiraj/btnKorisnik");
    EXPECT_EQ(ask("taps", "tast/tipke/0/Text"), true) << "a key's label passes the press on to its key";
    Kucaj("tast", "SOVA");
    d.tap("objKreiraj/btnSifra1");
    Kucaj("tast", "LOZINKA");
    d.tap("objKreiraj/btnSifra2");
    Kucaj("tast", "LOZINKA");
    EXPECT_TRUE(Cekaj([&] { return ask("taps", "objKreiraj/btnKreiraj") == true; })) << "filled in, Create takes taps";
}

}  // namespace

TEST_F(PageProbeTest, TheBoardGivesItsWordsPathsAndTilesWhereATapReachesThem)
{
    prefs().setString("jezik", "EN");
    ASSERT_TRUE(d.load(ImenaEkrana::Single).ok());
    ASSERT_TRUE(Cekaj([&] { return !stanje().tabla.putRijeci1.empty() && aktivan("slovaCanvas/25"); }));
    const nlohmann::json board = ask("board");
    ASSERT_FALSE(board.is_null());
    EXPECT_EQ(board["paths"][0].get<std::vector<int>>(), stanje().tabla.putRijeci1);
    EXPECT_EQ(board["found"], (nlohmann::json{false, false, false}));
    ASSERT_EQ(board["tiles"].size(), 25u);
    for (const int k : {1, 13, 25}) {
        const std::string tile = "slovaCanvas/" + std::to_string(k);
        EXPECT_EQ(board["tiles"][k - 1], ask("element", tile));
        EXPECT_TRUE(within(tappedAt(tile), tile)) << tile;
    }
}
