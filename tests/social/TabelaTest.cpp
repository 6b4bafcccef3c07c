// The leaderboard panel against a stand-in backend (chosen answers, a held answer) and against the real
// backend with scores posted as the single-player screen posts them.
#include "DrustvoFixture.h"

#include "HubTestSupport.h"
#include "webapi/Sesija.h"
#include "social/Tabela.h"
#include "social/TabelaOdgovor.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/ValueEncryptor.h"
#include "single/IgraVezeZadano.h"

namespace drustvo {
namespace {

class TabelaTest : public DrustvoEkran {
protected:
    void SetUp() override
    {
        DrustvoEkran::SetUp();
        for (auto& [kljuc, vrijeme] : stanje().drustvo.vrijemeTabela) vrijeme = -75;
        stanje().drustvo.dataTabela.clear();
        stanje().profil.igracID = stanje().profil.igracIme = "Lisica";
    }
    void Otvori(const char* jezik = "EN")
    {
        prefs().setString(KljuceviPrefs::jezik, jezik);
        Ucitaj();
        meni::KoristiBackend(lazni.port(), "k");
        d.element("tabela").setActive(true);
    }
    Tabela& t() { return *d.element("tabela").get<Tabela>(); }
    std::string Red(int r, const char* polje) { return d.labelText("red" + std::to_string(r) + "/" + polje); }
    bool Zut(int r) { return d.label("red" + std::to_string(r) + "/txtIme").color().b < 0.5f; }
    meni::LazniBackend lazni;
};

constexpr const char* kTriReda = "120|14#3#Sova|500|20|4#Lisica|300|12|7#Slon|280|11|2";

TEST_F(TabelaTest, CroatianDailySinglePlayerBoardThreeRows)
{
    lazni.Odgovor(kTriReda);
    Otvori("HR");
    EXPECT_EQ(t().Kljuc(), "HR11");
    ASSERT_TRUE(Cekaj([&] { return !aktivan("porukaBaza"); }));
    const std::string upit = lazni.zadnji();
    EXPECT_NE(upit.find("/getPoeni.php?"), std::string::npos);
    for (const char* dio : {"&T=s", "&P=d", "&Jz=hr"}) EXPECT_NE(upit.find(dio), std::string::npos) << dio << " in " << upit;
    EXPECT_EQ(d.labelText("mojNajboljiPoeni"), "120");
    EXPECT_EQ(d.labelText("mojNajboljiNivo"), "14");
    EXPECT_TRUE(aktivan("tabMojNajboljiTxt"));
    EXPECT_EQ(Red(0, "txtRBroj"), "1.");
    EXPECT_EQ(Red(1, "txtIme"), "Lisica");
    EXPECT_EQ(Red(2, "txtRBroj"), "3.");
    EXPECT_EQ(Red(2, "txtPobjede"), "11");
    EXPECT_EQ(Red(3, "txtIme"), "");
    EXPECT_FALSE(aktivan("red3/imgSlika"));
    EXPECT_TRUE(Zut(1) && !Zut(0) && !Zut(2)) << "the own row in yellow";
    EXPECT_FALSE(d.element("btnLijevo").get<platform::Button>()->usable());
    EXPECT_FALSE(d.element("btnDesno").get<platform::Button>()->usable());
    EXPECT_EQ(d.labelText("tabNivoTxt"), stanje().tabla.prevod.at("Tabela.Nivo"));
}

TEST_F(TabelaTest, SixRowsPageTwoAndTheOwnRowThere)
{
    lazni.Odgovor("#6#A|6|1|1#B|5|1|1#C|4|1|1#D|3|1|1#E|2|1|1#Lisica|1|1|1");
    Otvori();
    ASSERT_TRUE(Cekaj([&] { return !aktivan("porukaBaza"); }));
    EXPECT_TRUE(aktivan("tabMojNajboljiTxt")) << "no own result: the row shows a dash";
    EXPECT_EQ(d.labelText("mojNajboljiPoeni"), "\u2013");
    EXPECT_FALSE(aktivan("tabPraznoTxt"));
    EXPECT_TRUE(d.element("btnDesno").get<platform::Button>()->usable());
    EXPECT_FALSE(d.element("btnLijevo").get<platform::Button>()->usable());
    d.tap("btnDesno");
    EXPECT_EQ(Red(0, "txtRBroj"), "6.");
    EXPECT_TRUE(Zut(0));
    for (int r = 1; r < 5; ++r) EXPECT_EQ(Red(r, "txtIme"), "") << r;
    EXPECT_FALSE(d.element("btnDesno").get<platform::Button>()->usable());
    EXPECT_TRUE(d.element("btnLijevo").get<platform::Button>()->usable());
}

// A board nobody is on yet says so, and the own row is there with dashes; the next board with rows hides it.
TEST_F(TabelaTest, AnEmptyBoardSaysSoAndKeepsTheOwnRow)
{
    lazni.Odgovor("#0");
    Otvori();
    ASSERT_TRUE(Cekaj([&] { return !aktivan("porukaBaza"); }));
    EXPECT_TRUE(aktivan("tabPraznoTxt"));
    EXPECT_EQ(d.labelText("tabPraznoTxt"), stanje().tabla.prevod.at("Tabela.Prazno"));
    EXPECT_TRUE(aktivan("tabMojNajboljiTxt"));
    EXPECT_EQ(d.labelText("mojNajboljiPoeni"), "\u2013");
    EXPECT_EQ(d.labelText("mojNajboljiNivo"), "\u2013");
    EXPECT_EQ(Red(0, "txtIme"), "");

    lazni.Odgovor(kTriReda);
    d.tap("tabSedmicni");
    ASSERT_TRUE(Cekaj([&] { return !aktivan("porukaBaza") && Red(0, "txtIme") == "Sova"; }));
    EXPECT_FALSE(aktivan("tabPraznoTxt"));
    EXPECT_EQ(d.labelText("mojNajboljiPoeni"), "120");
}

TEST_F(TabelaTest, AnswersKeptFor60SecondsAStoppedOrBrokenLoadKeepsNothing)
{
    lazni.Odgovor(kTriReda);
    Otvori();
    ASSERT_TRUE(Cekaj([&] { return lazni.zahtjevi("/getPoeni.php") == 1 && !aktivan("porukaBaza"); }));
    d.tap("tabMulti");
    ASSERT_TRUE(Cekaj([&] { return lazni.zahtjevi("/getPoeni.php") == 2 && !aktivan("porukaBaza"); }));
    EXPECT_EQ(d.labelText("tabNivoTxt"), stanje().tabla.prevod.at("Tabela.Pobjeda"));
    d.tap("tabSingle");
    d.tap("tabMulti");
    d.step(5);
    EXPECT_EQ(lazni.zahtjevi("/getPoeni.php"), 2) << "within 60 s nothing is asked again";
    d.stepSeconds(60);
    d.tap("tabSingle");
    ASSERT_TRUE(Cekaj([&] { return lazni.zahtjevi("/getPoeni.php") == 3; }));

    // A load stopped while it waits keeps nothing.
    lazni.Zadrzi(true);
    d.tap("tabUkupno");
    d.step(3);
    d.tap("tabDnevni");  // stops the all-time load, which is still held
    lazni.Zadrzi(false);
    ASSERT_TRUE(Cekaj([&] { return !aktivan("porukaBaza"); }));
    EXPECT_FALSE(stanje().drustvo.dataTabela.contains("EN14"));

    // A broken answer shows the message and is not kept.
    lazni.Odgovor("120|14#5#Sova|500|20|4");
    d.tap("tabMjesecni");
    ASSERT_TRUE(Cekaj([&] { return d.labelText("tabPorukaBazaTxt") == stanje().tabla.prevod.at("Tabela.Greska"); }));
    EXPECT_TRUE(aktivan("porukaBaza"));
    EXPECT_FALSE(stanje().drustvo.dataTabela.contains("EN13"));
}

TEST_F(TabelaTest, SinglePlayerScoresOnTheRealBackendReachTheBoardOfTheirTableAndLanguage)
{
    for (auto [ime, avatar] : {std::pair{"Sova", 3}, {"Lisica", 12}, {"Slon", 2}}) ASSERT_TRUE(Nalog(ime, avatar));
    prefs().setString(KljuceviPrefs::jezik, "HR");
    Ucitaj();
    // Each game over goes out through the board screens' own outside calls, as the single-player screen
    // sends it: the player's points with the level reached, in the player's language.
    stanje().profil.ulogovan = true;
    stanje().profil.ulogovanKaoGost = false;
    const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
    struct Igra {
        const char* ime;
        const char* jezik;
        TabelaPoena tabela;
        int poeni, drugi;
    };
    for (const Igra& g : {Igra{"Sova", "HR", TabelaPoena::Single, 500, 20}, Igra{"Lisica", "HR", TabelaPoena::Single, 300, 12},
             Igra{"Slon", "EN", TabelaPoena::Single, 900, 30}, Igra{"Slon", "HR", TabelaPoena::Mec, 40, 1}}) {
        stanje().profil.igracID = g.ime;
        stanje().tabla.jezik = g.jezik;
        stanje().profil.poeni = e.EncryptInt(g.poeni);
        // Each player's score goes under that player's own session, a match score with its match's ticket.
        Sesija::Pocni(Sesija::Token(Backend(BazaUrl("http://127.0.0.1:" + std::to_string(serveri.backend->port()) + "/", serveri.kljuc).getSesija(g.ime, "abc", "uredjaj"))).value_or(""), false);
        stanje().mec.kartaMeca = hubtest::matchTicket("soba-tabele", g.ime, "Protivnik");
        IgraVezeZadano veze;
        veze.Pocni({.vlasnik = &m()});
        veze.PosaljiPoene(g.tabela, g.drugi);
        ASSERT_TRUE(Cekaj([&] { return !m().routineRunning("PosaljiPoene"); })) << g.ime;
    }

    stanje().profil.igracID = stanje().profil.igracIme = "Lisica";
    stanje().tabla.jezik = "HR";
    d.element("tabela").setActive(true);
    ASSERT_TRUE(Cekaj([&] { return !aktivan("porukaBaza"); }));
    EXPECT_EQ(t().Kljuc(), "HR11");
    EXPECT_EQ(Red(0, "txtIme"), "Sova");
    EXPECT_EQ(Red(0, "txtPoeni"), "500");
    EXPECT_EQ(Red(0, "txtPobjede"), "20");
    EXPECT_EQ(Red(1, "txtIme"), "Lisica");
    EXPECT_EQ(Red(1, "txtRBroj"), "2.");
    EXPECT_EQ(Red(2, "txtIme"), "") << "the English game is on the English board";
    EXPECT_TRUE(Zut(1) && !Zut(0));
    EXPECT_EQ(d.labelText("mojNajboljiPoeni"), "300");
    EXPECT_EQ(d.labelText("mojNajboljiNivo"), "12");

    // Games of today count on the week's, month's and all-time boards too, and only on their own table.
    for (const char* period : {"tabSedmicni", "tabMjesecni", "tabUkupno"}) {
        d.tap(period);
        ASSERT_TRUE(Cekaj([&] { return !aktivan("porukaBaza"); })) << period;
        EXPECT_EQ(Red(0, "txtIme") + Red(1, "txtIme") + Red(2, "txtIme"), "SovaLisica") << period;
    }
    d.tap("tabMulti");
    ASSERT_TRUE(Cekaj([&] { return !aktivan("porukaBaza"); }));
    EXPECT_EQ(t().Kljuc(), "HR24");
    EXPECT_EQ(Red(0, "txtIme") + Red(1, "txtIme"), "Slon");
}

TEST(TabelaOdgovorTest, FormatAndItsBreaches)
{
    EXPECT_EQ(TabelaOdgovor::Citaj(kTriReda)->redovi.size(), 3u);
    EXPECT_EQ(TabelaOdgovor::Citaj("|#0")->redovi.size(), 0u);
    for (const char* los : {"", "NEMA", "Greska", "1|2#x#A|1|1|1", "1|2#2#A|1|1|1", "1|2#1#A|1|1", "1|2#-1", "1|2#1#A|1|1|1|1"})
        EXPECT_FALSE(TabelaOdgovor::Citaj(los)) << los;
    std::string mnogo = "1|1#150";
    for (int i = 0; i < 150; ++i) mnogo += "#P" + std::to_string(i) + "|1|1|1";
    EXPECT_EQ(TabelaOdgovor::Citaj(mnogo)->redovi.size(), 100u) << "cut at 100 rows";
}

}  // namespace
}  // namespace drustvo
