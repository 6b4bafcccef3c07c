// The mode picker and the friend panels of the main menu: against the real hub and backend, against a raw
// loopback peer playing the hub where a test counts what the menu sends, and against a stand-in backend
// for answers the real one gives only in failure.
#include "DrustvoFixture.h"
#include "webapi/Sesija.h"

#include "HubClientFixture.h"
#include "social/ListaZahtjeva.h"
#include "social/MPIzbor.h"
#include "hub/NoobHub.h"
#include "platform/Toggle.h"
#include "shell/PorukaDijalog.h"
#include "versus_cpu/MP_VersusCPU.h"

namespace drustvo {
namespace {

std::size_t Broj(const std::string& tekst, const std::string& uzorak)
{
    std::size_t n = 0;
    for (std::size_t i = tekst.find(uzorak); i != std::string::npos; i = tekst.find(uzorak, i + 1)) ++n;
    return n;
}

class MPIzborTest : public DrustvoEkran {
protected:
    std::string Poruka() { return d.element("porukaDijalog").get<PorukaDijalog>()->Tekst(); }
    // The player ime on the stand-in backend, with a session as a login leaves it: writes go out under it.
    static void SaSesijom(const std::string& ime)
    {
        stanje().profil.igracIme = stanje().profil.igracID = ime;
        Sesija::Pocni(std::string(64, 'a'), false);
    }
    bool On(std::string_view t) { return d.element(t).get<platform::Toggle>()->isOn(); }
    // The presence connection on a raw peer that plays the hub, so the test sees every byte sent.
    void PrisustvoNaPeer()
    {
        hubclienttest::useHubPort(peer.port());
        stanje().veza.server = std::make_shared<NoobHub>();
        ASSERT_TRUE(stanje().veza.server->setupSocket());
        ASSERT_TRUE(peer.accept());
        stanje().veza.serverPovezan = true;
        poslano += peer.read();
    }
    std::string Poslano()
    {
        poslano += peer.read();
        return poslano;
    }
    hubclienttest::RawPeer peer;
    std::string poslano;
};

TEST_F(MPIzborTest, FriendPickerShowsOnlineFriendsFirstAndInvitesOnlyThem)
{
    ASSERT_TRUE(Nalog("Medo", 4));
    ASSERT_TRUE(Nalog("Sova", 3));
    ASSERT_TRUE(Nalog("Lisica", 12));
    Prijatelji("Medo", "Sova");
    Prijatelji("Medo", "Lisica");
    hubtest::HubTestClient& lisica = Online("Lisica");
    Ucitaj();
    Prijava("Medo");
    d.tap("igraca2Btn");
    d.tap("mpPrijatelj");
    ASSERT_TRUE(Cekaj([&] { return Redovi().size() == 2; })) << "the hub's PR answer leads to the download";
    EXPECT_EQ(Redovi(), (std::vector<std::string>{"Lisica*", "Sova"}));
    EXPECT_EQ(stanje().mec.tipIgre, 2) << "a friend match defaults to Fun";
    // The hub's list ends with "#": its last piece is empty and no id.
    ASSERT_FALSE(stanje().drustvo.prijateljiOnline.empty());
    EXPECT_EQ(stanje().drustvo.prijateljiOnline.back(), "");

    d.tap("friend_Sova");
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni) << "an offline row is not tappable";
    lisica.drainQuiet(std::chrono::milliseconds(50));
    // The invitation goes on to the match screen, which this suite does not build.
    d.engine().screens().add(ImenaEkrana::Multiplayer, {.layout = "", .build = nullptr, .controller = nullptr});
    d.tap("friend_Lisica");
    std::optional<std::string> poziv;
    for (auto p = lisica.next(); p; p = lisica.next())
        if (p->starts_with("GmZ|")) {
            poziv = p;
            break;
        }
    ASSERT_TRUE(poziv);
    EXPECT_EQ(*poziv, "GmZ|Medo|Lisica|Medo|2|" + std::to_string(stanje().profil.igracSlikaNova));
    EXPECT_EQ(stanje().drustvo.pozivZaIgru["Posiljalac"], "Lisica");
}

TEST_F(MPIzborTest, RemovingAFriendLeavesTheOthersOnTheBackendAndInTheList)
{
    ASSERT_TRUE(Nalog("Medo"));
    ASSERT_TRUE(Nalog("Sova", 3));
    ASSERT_TRUE(Nalog("Lisica", 12));
    Prijatelji("Medo", "Sova");
    Prijatelji("Medo", "Lisica");
    Ucitaj();
    Prijava("Medo");
    d.tap("igraca2Btn");
    d.tap("mpPrijatelj");
    ASSERT_TRUE(Cekaj([&] { return Redovi().size() == 2; }));
    d.tap("friend_Sova/btnDelete");
    EXPECT_EQ(d.labelText("brisanjeIme"), "Sova");
    d.tap("brisanjeBtnDa");
    ASSERT_TRUE(Cekaj([&] { return Redovi().size() == 1; }));
    EXPECT_EQ(Redovi(), std::vector<std::string>{"Lisica"});
    EXPECT_EQ(stanje().drustvo.prijateljiLista, std::vector<std::string>{"Lisica#12"});
    EXPECT_EQ(Backend(Kao("Medo").listaPrijatelja("Medo")), "Lisica#12|");
}

TEST_F(MPIzborTest, RemovalAnsweredGreskaStillLeavesTheRowAndSaysSo)
{
    meni::LazniBackend lazni;
    lazni.Odgovor("Greska");
    Ucitaj();
    meni::KoristiBackend(lazni.port(), "k");
    SaSesijom("Medo");
    stanje().drustvo.prijateljiLista = {"Sova#3", "Lisica#12"};
    stanje().drustvo.vrijemeIzmedjuPrijatelja = 0;  // lists held from a request just now
    d.element("multiplayerMeni").setActive(true);
    d.tap("mpPrijatelj");
    ASSERT_EQ(Redovi(), (std::vector<std::string>{"Sova", "Lisica"}));
    d.tap("friend_Sova/btnDelete");
    d.tap("brisanjeBtnDa");
    ASSERT_TRUE(Cekaj([&] { return aktivan("porukaDijalog"); }));
    EXPECT_EQ(Poruka(), stanje().tabla.prevod.at("MP.Greska.Greska"));
    EXPECT_EQ(stanje().drustvo.prijateljiLista, std::vector<std::string>{"Lisica#12"});
    EXPECT_EQ(Redovi(), std::vector<std::string>{"Lisica"});
    EXPECT_EQ(lazni.zahtjevi("/brisiPrijatelja.php"), 1);
}

TEST_F(MPIzborTest, OnePRWithin30SecondsAndAnotherAfter31)
{
    Ucitaj();
    PrisustvoNaPeer();
    const std::string pr = hubclienttest::frame("PR");
    d.element("multiplayerMeni").setActive(true);
    d.tap("mpPrijatelj");
    d.tap("mpIzadji2");
    d.stepSeconds(10);
    d.tap("mpPrijatelj");
    d.step(2);
    EXPECT_EQ(Broj(Poslano(), pr), 1u);
    d.tap("mpIzadji2");
    d.stepSeconds(21.5);
    d.tap("mpPrijatelj");
    d.step(2);
    EXPECT_EQ(Broj(Poslano(), pr), 2u);
}

TEST_F(MPIzborTest, AddFriendButtonRulesAndEveryAnswerWord)
{
    meni::LazniBackend lazni;
    Ucitaj();
    meni::KoristiBackend(lazni.port(), "k");
    PrisustvoNaPeer();
    SaSesijom("Medo");
    d.element("multiplayerMeni").setActive(true);
    stanje().drustvo.vrijemeIzmedjuPrijatelja = 0;
    d.tap("mpPrijatelj");
    d.tap("dodajPrijateljaBtn");
    d.tap("korisnik");
    for (const auto& [ime, moze] : {std::pair{"SO", false}, {"SOV", true}, {"MEDO", false}, {"SOVA", true}}) {
        for (int i = 0; i < 4; ++i) d.tap("tast/brisanje");
        Kucaj("tast", ime);
        d.stepSeconds(0.6);
        EXPECT_EQ(Usable("btnDodaj"), moze) << ime;
    }
    EXPECT_EQ(stanje().drustvo.txtTrazimPrijatelja, "Sova");
    d.tap("tast/zatvori");
    const std::pair<const char*, const char*> odgovori[] = {{"Greska", "MP.Greska.Greska"}, {"NEMA", "MP.Greska.Nema"},
        {"VecPr", "MP.Greska.VecPrijatelji"}, {"ImaZah", "MP.Greska.ImaZahtjev"}, {"OK", "MP.Greska.Ubacen"}};
    for (const auto& [odgovor, kljuc] : odgovori) {
        lazni.Odgovor(odgovor);
        d.tap("btnDodaj");
        ASSERT_TRUE(Cekaj([&] { return aktivan("porukaDijalog"); })) << odgovor;
        EXPECT_EQ(Poruka(), stanje().tabla.prevod.at(kljuc)) << odgovor;
        d.tap("porukaDijalog/dugme");
    }
    EXPECT_EQ(Broj(Poslano(), hubclienttest::frame("DP|Medo|Sova")), 1u) << "only OK announces the request";
    lazni.Odgovor("<b>nesto</b>");
    d.tap("btnDodaj");
    d.stepSeconds(0.5);
    EXPECT_FALSE(aktivan("porukaDijalog")) << "an unknown answer shows nothing";
}

TEST_F(MPIzborTest, RequestListClosesWithItsLastRequest)
{
    meni::LazniBackend lazni;
    lazni.Odgovor("OK");
    Ucitaj();
    meni::KoristiBackend(lazni.port(), "k");
    SaSesijom("Medo");
    // Opened with none waiting (from the envelope), it says so.
    d.element("listaZahtjeva").setActive(true);
    EXPECT_TRUE(aktivan("nemaZahtjevaTxt"));
    EXPECT_EQ(d.labelText("nemaZahtjevaTxt"), stanje().tabla.prevod.at("ListaZahtjeva.Nema"));
    d.tap("btnIzadjiZahtjevi");
    EXPECT_FALSE(aktivan("listaZahtjeva"));
    stanje().drustvo.zahtjevi = {{"Sova", 3}, {"Lisica", 12}};
    d.element("listaZahtjeva").setActive(true);
    EXPECT_FALSE(aktivan("nemaZahtjevaTxt"));
    ASSERT_TRUE(aktivan("zahtjev_Sova"));
    d.tap("zahtjev_Sova/btnPrihvati");
    EXPECT_FALSE(d.engine().find("zahtjev_Sova") && aktivan("zahtjev_Sova"));
    ASSERT_TRUE(aktivan("listaZahtjeva"));
    d.tap("zahtjev_Lisica/btnOdbij");
    EXPECT_FALSE(aktivan("listaZahtjeva"));
    EXPECT_TRUE(stanje().drustvo.zahtjevi.empty());
    ASSERT_TRUE(Cekaj([&] { return lazni.zahtjevi("/ubaciUPrijatelje.php") == 1 && lazni.zahtjevi("/izbrisiZahtjev.php") == 1; }));
}

// The friend picker opens with the kind of match last chosen on it (Fun the first time); the computer
// panel's choice does not change it.
TEST_F(MPIzborTest, TheFriendPickerKeepsTheLastChosenKindOfMatch)
{
    stanje().drustvo.tipIgrePrijatelj = 2;
    Ucitaj();
    stanje().drustvo.vrijemeIzmedjuPrijatelja = 0;
    d.element("multiplayerMeni").setActive(true);
    d.tap("mpPrijatelj");
    EXPECT_TRUE(On("prFunBtn") && !On("prClassicBtn")) << "Fun the first time";
    d.tap("prClassicBtn");
    d.tap("mpIzadji2");
    d.tap("mpProtivCPU");
    d.tap("cpuFunBtn");
    d.tap("cpuIzadjiBtn");
    d.tap("mpIzadji");
    d.element("multiplayerMeni").setActive(true);
    d.tap("mpPrijatelj");
    EXPECT_TRUE(On("prClassicBtn") && !On("prFunBtn"));
    EXPECT_EQ(stanje().mec.tipIgre, 1) << "the invitation goes out as Classic";
    stanje().drustvo.tipIgrePrijatelj = 2;
}

TEST_F(MPIzborTest, VersusComputerStartsFunAtStrengthOneAndKeepsTheChoice)
{
    MP_VersusCPU::Registruj(d.engine());
    Ucitaj();
    d.element("multiplayerMeni").setActive(true);
    d.tap("mpProtivCPU");
    EXPECT_EQ(stanje().mec.tipIgre, 2);
    EXPECT_EQ(stanje().mec.LevelCPU, 1);
    EXPECT_TRUE(On("cpuFunBtn") && !On("cpuClassicBtn") && On("cpuLevel1"));
    d.tap("cpuLevel4");
    d.tap("cpuClassicBtn");
    EXPECT_TRUE(On("cpuLevel4") && !On("cpuLevel1") && On("cpuClassicBtn") && !On("cpuFunBtn"));
    d.tap("cpuIzadjiBtn");
    d.tap("mpProtivCPU");
    EXPECT_TRUE(On("cpuLevel4") && On("cpuClassicBtn")) << "the choices hold for the run";
    d.tap("cpuPocniBtn");
    d.step(2);
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::MPVersusCPU);
    EXPECT_EQ(stanje().mec.LevelCPU, 4);
    EXPECT_EQ(stanje().mec.tipIgre, 1);
    EXPECT_EQ(stanje().mec.igracSuparnikIme, "CPU");
}

}  // namespace
}  // namespace drustvo
