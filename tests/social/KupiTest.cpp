// The store panel: the basket's button rules, the purchase in one step per counter, no request for a
// guest, and a registered player's counters on the real backend after a new login.
#include "DrustvoFixture.h"

#include "social/Kupi.h"
#include "core/Konst.h"
#include "platform/BuildConfiguration.h"
#include "platform/Button.h"
#include "platform/ValueEncryptor.h"
#include "shell/Profil.h"

namespace drustvo {
namespace {

class KupiTest : public DrustvoEkran {
protected:
    int Vrijednost(const std::string& c) { return platform::ValueEncryptor::build().DecryptInt(c); }
    void Postavi(std::string& polje, int v) { polje = platform::ValueEncryptor::build().EncryptInt(v); }
    int bomba() { return Vrijednost(Konst::cijena(Pojacanje::Bomba)); }
    int pomoc() { return Vrijednost(Konst::cijena(Pojacanje::Pomoc)); }
};

TEST_F(KupiTest, BasketRulesAndOnePurchaseStepPerCounterForAGuestWithoutARequest)
{
    meni::LazniBackend lazni;
    Ucitaj();
    meni::KoristiBackend(lazni.port(), "k");
    stanje().profil.ulogovan = stanje().profil.ulogovanKaoGost = true;
    Postavi(stanje().profil.coins, 2 * bomba() + bomba() / 2);  // two bombs and half of a third
    for (std::string* s : {&stanje().profil.stanjeBomba, &stanje().profil.stanjeLed, &stanje().profil.stanjeZemljotres, &stanje().profil.stanjePomoc}) Postavi(*s, 1);
    d.element("kupiMeni").setActive(true);
    EXPECT_FALSE(Usable("bombeBtnL")) << "no quantity below 0";
    EXPECT_FALSE(Usable("kupiPotvrdi"));
    EXPECT_FALSE(Usable("resetBtn"));
    EXPECT_EQ(d.labelText("stanje_bombeTxt"), stanje().tabla.prevod.at("Kupi.Imas") + " 1") << "the stock the player has";
    EXPECT_EQ(d.labelText("kupiCoinsNaslovTxt"), stanje().tabla.prevod.at("Kupi.Preostalo"));
    d.tap("bombeBtnD");
    d.tap("bombeBtnD");
    EXPECT_EQ(d.labelText("kupiCoinsTxt"), std::to_string(bomba() / 2));
    EXPECT_LT(d.element("bombeBtnD").alpha(), 1.0f) << "the rest is below the price";
    d.tap("bombeBtnD");
    EXPECT_EQ(d.labelText("bombeTxt"), "2") << "a \"+\" beyond the coins adds nothing";
    EXPECT_EQ(d.labelText("kupiPorukaTxt"), stanje().tabla.prevod.at("Kupi.NemaCoina")) << "and says why";
    d.tap("bombeBtnL");
    EXPECT_FLOAT_EQ(d.element("bombeBtnD").alpha(), 1.0f);
    EXPECT_EQ(d.labelText("kupiPorukaTxt"), "");
    d.tap("resetBtn");
    EXPECT_EQ(d.labelText("kupiCoinsTxt"), std::to_string(2 * bomba() + bomba() / 2));
    EXPECT_FALSE(Usable("resetBtn"));
    EXPECT_FALSE(Usable("kupiPotvrdi"));

    Postavi(stanje().profil.coins, 2 * bomba() + pomoc() + 7);
    d.element("kupiMeni").setActive(false);
    d.element("kupiMeni").setActive(true);
    d.tap("bombeBtnD");
    d.tap("bombeBtnD");
    d.tap("pomocBtnD");
    d.tap("kupiPotvrdi");
    d.step(2);
    ASSERT_TRUE(aktivan("kupiMeni")) << "the panel stays to confirm";
    EXPECT_EQ(d.labelText("kupiPorukaTxt"), stanje().tabla.prevod.at("Kupi.Kupljeno"));
    EXPECT_EQ(d.labelText("stanje_bombeTxt"), stanje().tabla.prevod.at("Kupi.Imas") + " 3");
    EXPECT_EQ(d.labelText("kupiCoinsTxt"), "7");
    EXPECT_EQ(d.labelText("bombeTxt"), "0") << "an empty basket again";
    EXPECT_EQ(Vrijednost(stanje().profil.coins), 7);
    EXPECT_EQ(Vrijednost(stanje().profil.stanjeBomba), 3);
    EXPECT_EQ(Vrijednost(stanje().profil.stanjePomoc), 2);
    EXPECT_EQ(Vrijednost(stanje().profil.stanjeLed), 1);
    EXPECT_EQ(d.labelText("coinsTxt"), "7");
    d.stepSeconds(0.5);
    EXPECT_EQ(lazni.zahtjevi(), 0) << "a guest's purchase sends nothing";
}

// Four different prices, so that an item charged at another's price shows; the last coins are exactly the
// price of the last item, which they must still buy.
TEST_F(KupiTest, EachItemCostsItsOwnPriceAndTheLastCoinsBuyAnItemOfExactlyThatPrice)
{
    platform::BuildConfiguration cijene = platform::BuildConfiguration::shared();
    const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
    const struct {
        const char* red;
        const char* kljuc;
        int cijena;
    } stavke[] = {{"bombe", "cijenaBomba", 30}, {"led", "cijenaLed", 20}, {"zemljotres", "cijenaZemljotres", 50},
        {"pomoc", "cijenaPomoc", 10}};
    for (const auto& s : stavke) cijene.setEncrypted(s.kljuc, e.EncryptInt(s.cijena));
    platform::BuildConfiguration::install(std::move(cijene));
    Ucitaj();
    stanje().profil.ulogovan = stanje().profil.ulogovanKaoGost = true;
    Postavi(stanje().profil.coins, 30 + 20 + 50 + 10);
    d.element("kupiMeni").setActive(true);

    int ostalo = 110;
    for (const auto& s : stavke) {
        SCOPED_TRACE(s.red);
        const std::string red = s.red;
        EXPECT_EQ(d.labelText("cena_" + red + "Txt"), std::to_string(s.cijena));
        ASSERT_TRUE(Usable(red + "BtnD")) << ostalo << " coins left";
        d.tap(red + "BtnD");
        ostalo -= s.cijena;
        EXPECT_EQ(d.labelText("kupiCoinsTxt"), std::to_string(ostalo));
        EXPECT_EQ(d.labelText(red + "Txt"), "1");
    }
    for (const auto& s : stavke) {
        d.tap(std::string(s.red) + "BtnD");
        EXPECT_EQ(d.labelText(std::string(s.red) + "Txt"), "1") << s.red << " with no coins left";
    }
    d.tap("zemljotresBtnL");
    EXPECT_EQ(d.labelText("kupiCoinsTxt"), "50") << "taking one back returns its own price";
}

TEST_F(KupiTest, ARegisteredPlayersCountersReachTheBackend)
{
    ASSERT_TRUE(Nalog("Medo"));
    ASSERT_EQ(Backend(Kao("Medo").addDataNovi("Medo", {.coins = 3 * bomba(), .zalihe = {2, 0, 0, 0}, .level = 1, .xp = 0})), "OK");
    Ucitaj();
    Prijava("Medo");
    const int coins = Vrijednost(stanje().profil.coins);
    const int bombe = Vrijednost(stanje().profil.stanjeBomba);
    ASSERT_GE(coins, bomba()) << "a new account can buy one bomb";
    d.element("kupiMeni").setActive(true);
    d.tap("bombeBtnD");
    d.tap("kupiPotvrdi");
    ASSERT_TRUE(Cekaj([&] { return d.labelText("kupiPorukaTxt") == stanje().tabla.prevod.at("Kupi.Kupljeno"); }))
        << "confirmed once the save is answered";
    const std::string podaci = Backend(Kao("Medo").getDataNovi("Medo", "abc"));
    const auto brojevi = Profil::CitajPodatke(podaci);
    ASSERT_TRUE(brojevi) << podaci;
    EXPECT_EQ((*brojevi)[0], coins - bomba());
    EXPECT_EQ((*brojevi)[1], bombe + 1);
}

}  // namespace
}  // namespace drustvo
