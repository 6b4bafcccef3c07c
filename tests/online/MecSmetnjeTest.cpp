// The fun panel of the match core: one attack per round, the hint, attacks received, the classic match.
#include "MecFixture.h"

#include "core/DugmeClass.h"
#include "localization/Jezik.h"
#include "platform/Button.h"
#include "single/Bomba.h"

namespace {

using MecSmetnje = MecEkran;

TEST_F(MecSmetnje, OneAttackPerRoundPaidFromTheEncryptedStock)
{
    Ucitaj();
    ASSERT_TRUE(d.element("funPanel").active());
    d.tap("funPanel/funPanelCanvas/dugmeBomba");
    EXPECT_EQ(protivnik.napadi, std::vector<Smetnja>{Smetnja::Bomba});
    EXPECT_EQ(Desifruj(stanje().profil.stanjeBomba), 1);
    EXPECT_NE(stanje().profil.stanjeBomba, "1");
    EXPECT_EQ(veze.spremanja, 1);
    EXPECT_EQ(d.labelText("brojBomba"), "1");
    EXPECT_TRUE(d.element("blokirajSmetnje").active());

    // The blocker takes the taps; the call itself refuses too.
    d.tap("funPanel/funPanelCanvas/dugmeLed");
    m().Ispali(Smetnja::Zemljotres);
    EXPECT_EQ(protivnik.napadi.size(), 1u);
    EXPECT_EQ(Desifruj(stanje().profil.stanjeLed), 2);

    // The hint is no attack: it stays usable, but not twice while it is shown.
    d.tap("funPanel/funPanelCanvas/dugmePomoc");
    d.tap("funPanel/funPanelCanvas/dugmePomoc");
    EXPECT_TRUE(d.element("smetnjaPomoc").active());
    EXPECT_EQ(Desifruj(stanje().profil.stanjePomoc), 1);
    EXPECT_EQ(veze.spremanja, 2);
    EXPECT_EQ(protivnik.napadi.size(), 1u);

    // The next round lifts the blocker; a stock at 0 fades its button, and a tap on it offers the store
    // (after the match) instead of attacking.
    Nadji(1);
    Nadji(2);
    Nadji(3);
    ASSERT_TRUE(Cekaj([&] { return protivnik.runde == 2; }, Mec::kDoSledeceRunde + 0.5));
    EXPECT_FALSE(d.element("blokirajSmetnje").active());
    m().Ispali(Smetnja::Bomba);
    EXPECT_EQ(Desifruj(stanje().profil.stanjeBomba), 0);
    EXPECT_LT(d.element("funPanel/funPanelCanvas/dugmeBomba").alpha(), 1.0f);
}

TEST_F(MecSmetnje, ATapOnAnEmptyPowerUpOffersTheStoreAfterTheMatch)
{
    stanje().profil.stanjeBomba = stanje().profil.stanjePomoc = platform::ValueEncryptor::build().EncryptInt(0);
    stanje().mec.otvoriProdavnicu = false;
    Jezik::PostaviJezik(d.engine().resources());
    Ucitaj();
    for (const char* dugme : {"dugmeBomba", "dugmePomoc"}) {
        SCOPED_TRACE(dugme);
        d.tap(std::string("funPanel/funPanelCanvas/") + dugme);
        ASSERT_TRUE(d.element("nemaZalihe").active());
        EXPECT_EQ(d.labelText("nemaZaliheTxt"), stanje().tabla.prevod.at("MP.NemaZalihe"));
        EXPECT_TRUE(protivnik.napadi.empty());
        EXPECT_FALSE(d.element("smetnjaPomoc").active());
        EXPECT_FALSE(d.element("blokirajSmetnje").active()) << "no attack was used up";
        d.tap("nemaZaliheNe");
        EXPECT_FALSE(d.element("nemaZalihe").active());
        EXPECT_FALSE(stanje().mec.otvoriProdavnicu);
    }
    d.tap("funPanel/funPanelCanvas/dugmeBomba");
    d.tap("nemaZaliheDa");
    EXPECT_FALSE(d.element("nemaZalihe").active());
    EXPECT_TRUE(stanje().mec.otvoriProdavnicu) << "the menu opens the store when the match is over";
    stanje().mec.otvoriProdavnicu = false;
    // Left open, the offer goes with the round's end: the result panel is never under it.
    d.tap("funPanel/funPanelCanvas/dugmePomoc");
    ASSERT_TRUE(d.element("nemaZalihe").active());
    m().SuparnikZavrsio(10);
    EXPECT_FALSE(d.element("nemaZalihe").active());
}

TEST_F(MecSmetnje, ReceivedBombMakesATileUntraceable)
{
    Ucitaj();
    m().PrimiNapad(Smetnja::Bomba);
    ASSERT_TRUE(d.element("smetnjaBomba").active());
    const int t = d.element("smetnjaBomba").get<Bomba>()->pogodjenoPolje();
    ASSERT_GE(t, 1);
    EXPECT_TRUE(stanje().tabla.dugme[t].bomba);
    d.press(Polje(t));
    EXPECT_FALSE(m().pracenje.pocetak());
    d.release();
    // The clock-out switches the interference off.
    m().PrimiNapad(Smetnja::Led);
    EXPECT_TRUE(d.element("smetnjaLed").active());
    m().vrijeme = 0.05f;
    d.step(5);
    EXPECT_FALSE(d.element("smetnjaLed").active());
}

TEST_F(MecSmetnje, ClassicMatchHidesTheFunPanel)
{
    stanje().mec.tipIgre = 1;
    Ucitaj();
    EXPECT_FALSE(d.element("funPanel").active());
}

}  // namespace
