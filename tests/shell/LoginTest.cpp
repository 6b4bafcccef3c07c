// Logging in from the main menu: as a guest through the guest keyboard, with an account made in the login
// window, and remembered across runs, against the real hub and backend; the login answers and failures
// against a loopback stand-in.
#include "MeniFixture.h"
#include "Serveri.h"

#include "webapi/BazaUrl.h"
#include "core/KljuceviPrefs.h"
#include "core/Konst.h"
#include "platform/BlockingHttpClient.h"
#include "platform/BuildConfiguration.h"
#include "webapi/Baza.h"
#include "webapi/KartaHuba.h"
#include "webapi/Sesija.h"
#include "platform/Button.h"
#include "platform/HmacSha256.h"
#include "platform/Picture.h"
#include "hub/Prisustvo.h"
#include "platform/Toggle.h"
#include "platform/ValueEncryptor.h"
#include "shell/Logovanje_Kreiraj.h"
#include "shell/PorukaDijalog.h"

#include <algorithm>
#include <cmath>

namespace meni {
namespace {

// "PR" asked of the hub by a presence connection of the test's own: the ids of the players online.
std::string IgraciNaHubu(unsigned short port)
{
    hubtest::HubTestClient klijent(port);
    // A separate connection sees what the hub itself knows, not what the menu believes. Without a
    // subscription there is nothing to ask, and the result is empty.
    if (!klijent.subscribe("Tessarion|proba|EN")) return "";
    klijent.publish("PR");
    // Other messages may arrive on the channel first, so they are skipped until one begins with
    // "PR|". When next() has nothing more to give, the loop ends and the result is empty.
    for (auto odgovor = klijent.next(); odgovor; odgovor = klijent.next())
        if (odgovor->starts_with("PR|")) return *odgovor;
    return "";
}

// The hub's count of players online in `jezik`, as "BI" + code answers a presence connection of the test's
// own (which counts in English).
std::string BrojUJeziku(unsigned short port, const std::string& jezik)
{
    hubtest::HubTestClient klijent(port);
    if (!klijent.subscribe("Tessarion|proba|EN")) return "";
    klijent.publish("BI" + jezik);
    for (auto odgovor = klijent.next(); odgovor; odgovor = klijent.next())
        if (odgovor->starts_with("BI|")) return odgovor->substr(odgovor->rfind('|') + 1);
    return "";
}

class Prijava : public MeniNaServerima {
protected:
    // The icons under the big buttons are centred on the screen, whichever of them show.
    bool ikoneUSredini()
    {
        float lijevo = 1e9f, desno = -1e9f;
        for (const char* ime : {"tabelaBtn", "kupiBtn", "pozivZaIgruBtn", "shareButton"}) {
            if (!aktivan(ime)) continue;
            platform::Element& e = d.element(ime);
            const platform::Affine w = e.worldTransform();
            lijevo = std::min(lijevo, w.apply(e.localRect().min).x);
            desno = std::max(desno, w.apply(e.localRect().max()).x);
        }
        return std::abs(lijevo + desno) < 0.5f;
    }
    // Makes an account in the login window and picks avatar `avatar`; leaves the flow where the answers put it.
    void NapraviNalog(std::string_view ime, std::string_view sifra)
    {
        d.tap("loginBtn");
        d.tap("objOsnovni/btnKreiraj");
        d.tap("objKreiraj/btnKorisnik");
        Kucaj("tast", ime);
        d.tap("objKreiraj/btnSifra1");
        Kucaj("tast", sifra);
        d.tap("objKreiraj/btnSifra2");
        Kucaj("tast", sifra);
        ASSERT_TRUE(Cekaj([&] { return usable("objKreiraj/btnKreiraj"); })) << "valid input enables create";
        d.tap("objKreiraj/btnKreiraj");
    }
};

TEST_F(Prijava, GuestTypesANameAndIsOnlineOnTheHub)
{
    Ucitaj();
    EXPECT_TRUE(usable("loginGostBtn"));
    EXPECT_FALSE(usable("igraca2Btn")) << "two players needs a login";
    EXPECT_EQ(d.labelText("onlineTxt"), "OFFLINE");
    EXPECT_TRUE(ikoneUSredini()) << "before the login";
    d.tap("loginGostBtn");
    Kucaj("tastatura", "SLON");
    EXPECT_EQ(d.labelText("tastatura/unosTxt"), "Slon");
    d.tap("tastatura/ok");
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; }));
    EXPECT_TRUE(stanje().profil.ulogovanKaoGost);
    EXPECT_EQ(stanje().profil.igracIme, "Slon");
    EXPECT_EQ(stanje().profil.igracID.rfind("gst_Slon", 0), 0u) << stanje().profil.igracID;
    EXPECT_EQ(d.labelText("imeTxt"), "Slon");
    EXPECT_EQ(d.labelText("levelTxt"), "Level 1") << "the word, so that it does not read as coins";
    EXPECT_FALSE(aktivan("loginBtn")) << "logged in, the login buttons are gone";
    EXPECT_FALSE(aktivan("loginGostBtn"));
    EXPECT_TRUE(ikoneUSredini()) << "a guest's row";
    EXPECT_EQ(d.labelText("coinsTxt"), std::to_string(m().sifra.DecryptInt(Konst::gostBrojCoins())));
    EXPECT_EQ(d.element("slikaBtn").get<platform::Picture>()->image(), PrijavaMenija::praznaProfilSlikaGost);
    EXPECT_FALSE(usable("loginGostBtn"));
    EXPECT_FALSE(usable("loginBtn"));
    for (const char* dugme : {"igraca2Btn", "tabelaBtn", "slikaBtn", "kupiBtn", "logoutBtn"})
        EXPECT_TRUE(usable(dugme)) << dugme;
    EXPECT_FALSE(aktivan("pozivZaIgruBtn")) << "a guest invites nobody";
    EXPECT_TRUE(aktivan("shareButton"));
    EXPECT_NE(IgraciNaHubu(serveri.hub->port()).find(stanje().profil.igracID + "#"), std::string::npos) << "subscribed to presence";
    ASSERT_TRUE(Cekaj([&] { return d.labelText("onlineTxt").starts_with("Online: "); })) << d.labelText("onlineTxt");
    EXPECT_EQ(stanje().veza.verzijaServera, 2);

    // Another language: the player counts in it on the hub, and the online line says it in that language.
    EXPECT_EQ(BrojUJeziku(serveri.hub->port(), "HR"), "0");
    d.tap("jezikBtn");
    d.tap("btnHR");
    ASSERT_TRUE(Cekaj([&] { return BrojUJeziku(serveri.hub->port(), "HR") == "1"; })) << "counted in Croatian";
    EXPECT_TRUE(stanje().veza.serverPovezan);
    ASSERT_TRUE(Cekaj([&] { return d.labelText("onlineTxt").starts_with(stanje().tabla.prevod.at("Main.Online") + " 1 /"); }))
        << d.labelText("onlineTxt");
    EXPECT_NE(stanje().tabla.prevod.at("Main.Online"), "Online:");

    d.tap("logoutBtn");
    EXPECT_FALSE(stanje().profil.ulogovan);
    EXPECT_EQ(stanje().veza.server, nullptr);
    EXPECT_EQ(d.labelText("onlineTxt"), "OFFLINE");
    EXPECT_TRUE(usable("loginGostBtn"));
}

TEST_F(Prijava, NewAccountChoosesAnAvatarAndIsLoggedIn)
{
    Ucitaj();
    NapraviNalog("SLON", "ABC");
    ASSERT_TRUE(Cekaj([&] { return aktivan("objAvatar"); })) << poruka();
    EXPECT_EQ(stanje().profil.igracIme, "Slon");
    EXPECT_EQ(stanje().profil.igracSifra, "abc");
    EXPECT_TRUE(aktivan("objAvatar/parent/avatar20"));
    EXPECT_EQ(d.engine().find("objAvatar/parent/avatar0"), nullptr) << "the default picture is never offered";
    d.tap("objAvatar/parent/avatar7");
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; })) << poruka();
    EXPECT_FALSE(aktivan("logovanje"));
    EXPECT_FALSE(stanje().profil.ulogovanKaoGost);
    EXPECT_EQ(stanje().profil.igracSlikaNova, 7);
    EXPECT_EQ(d.element("slikaBtn").get<platform::Picture>()->image(), "avatar_7");
    EXPECT_EQ(d.labelText("imeTxt"), "Slon");
    EXPECT_EQ(d.labelText("levelTxt"), "Level " + std::to_string(stanje().profil.igracLevel));
    EXPECT_TRUE(aktivan("pozivZaIgruBtn"));
    EXPECT_TRUE(ikoneUSredini()) << "an account's row, with the invitation button";
    EXPECT_EQ(d.labelText("coinsTxt"), std::to_string(m().sifra.DecryptInt(stanje().profil.coins)));
    // The new account starts with what a guest gets from the build configuration.
    const auto gost = [](const char* kljuc) { return platform::BuildConfiguration::shared().encrypted(kljuc); };
    const std::pair<const std::string&, std::string> zalihe[] = {{stanje().profil.coins, Konst::gostBrojCoins()},
        {stanje().profil.stanjeBomba, gost("gostBrojBombi")}, {stanje().profil.stanjeLed, gost("gostBrojLed")},
        {stanje().profil.stanjeZemljotres, gost("gostBrojZemljotres")}, {stanje().profil.stanjePomoc, gost("gostBrojPomoc")}};
    for (const auto& [ima, start] : zalihe) EXPECT_EQ(m().sifra.DecryptInt(ima), m().sifra.DecryptInt(start));
    EXPECT_GT(m().sifra.DecryptInt(stanje().profil.coins), 0);
    EXPECT_TRUE(aktivan("pozivZaIgruBtn"));
    EXPECT_NE(IgraciNaHubu(serveri.hub->port()).find("Slon#"), std::string::npos);

    // The same device again: the backend remembers it made an account.
    d.tap("logoutBtn");
    NapraviNalog("VUK", "ABC");
    ASSERT_TRUE(Cekaj([&] { return aktivan("porukaDijalog"); }));
    EXPECT_EQ(poruka(), stanje().tabla.prevod.at("Log.Kreiraj.NapravljenNalog"));
    EXPECT_TRUE(aktivan("objKreiraj")) << "nothing was created";
}

TEST_F(Prijava, ANewAccountDuringASignUpFloodSolvesTheBackendsChallenge)
{
    // A backend past its burst of one sign-up: without a solved challenge nobody gets in.
    serveri.backend = std::make_unique<tessarion::backend::test::BackendProcess>(serveri.dir.file("rad.sqlite"),
        serveri.dir.file("key"), std::vector<std::string>{"--sign-up-burst", "1", "--sign-ups-per-minute", "1", "--sign-up-max-bits", "14"});
    KoristiBackend(serveri.backend->port(), serveri.kljuc);
    const BazaUrl adrese("http://127.0.0.1:" + std::to_string(serveri.backend->port()) + "/", serveri.kljuc);
    ASSERT_EQ(platform::BlockingHttpClient::get(adrese.addNewUser("Poplava", "abc", "drugi")).body, "OK");
    ASSERT_EQ(platform::BlockingHttpClient::get(adrese.addNewUser("Poplava2", "abc", "treci")).body, "Greska");
    Ucitaj();
    NapraviNalog("SLON", "ABC");
    ASSERT_TRUE(Cekaj([&] { return aktivan("objAvatar"); })) << poruka();
    EXPECT_EQ(platform::BlockingHttpClient::get(adrese.getDataNovi("Slon", "abc")).body, "100|2|2|2|3|1|0|0");
}

TEST_F(Prijava, ATakenNameIsRefused)
{
    Ucitaj();
    NapraviNalog("SLON", "ABC");
    ASSERT_TRUE(Cekaj([&] { return aktivan("objAvatar"); }));
    // Another device (its own data folder) asks for the same name.
    NoviPodaci();
    Ponovo();
    NapraviNalog("SLON", "XYZ");
    ASSERT_TRUE(Cekaj([&] { return aktivan("porukaDijalog"); }));
    EXPECT_EQ(poruka(), stanje().tabla.prevod.at("Log.FB.ZauzetoIme"));
    EXPECT_TRUE(aktivan("objKreiraj"));
}

// Sign-up keeps the login, the password stored as ciphertext, unless the player unticks it on the panel.
TEST_F(Prijava, SignUpKeepsTheLoginUnlessUnticked)
{
    for (const bool zadrzi : {true, false}) {
        SCOPED_TRACE(zadrzi ? "ticked" : "unticked");
        NoviPodaci();  // another device: one account per device
        Ponovo();
        const std::string ime = zadrzi ? "ZEBRA" : "KOBRA";
        d.tap("loginBtn");
        d.tap("objOsnovni/btnKreiraj");
        EXPECT_TRUE(d.element("objKreiraj/autoLogKreirajRed/autoLogKreiraj").get<platform::Toggle>()->isOn())
            << "ticked unless the player unticks it";
        EXPECT_EQ(d.labelText("autoLogKreirajTxt"), stanje().tabla.prevod.at("Log.Osnovni.Automatsko"));
        if (!zadrzi) d.tap("objKreiraj/autoLogKreirajRed/autoLogKreiraj");
        d.tap("objKreiraj/btnKorisnik");
        Kucaj("tast", ime);
        d.tap("objKreiraj/btnSifra1");
        Kucaj("tast", "ABC");
        d.tap("objKreiraj/btnSifra2");
        Kucaj("tast", "ABC");
        ASSERT_TRUE(Cekaj([&] { return usable("objKreiraj/btnKreiraj"); }));
        d.tap("objKreiraj/btnKreiraj");
        ASSERT_TRUE(Cekaj([&] { return aktivan("objAvatar"); })) << poruka();
        d.tap("objAvatar/parent/avatar5");
        ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; })) << poruka();
        if (zadrzi) {
            const std::string sifrovano = prefs().getString(KljuceviPrefs::IgracSifra);
            EXPECT_EQ(platform::ValueEncryptor::build().DecryptString(sifrovano), "abc");
            EXPECT_EQ(sifrovano.find("abc"), std::string::npos) << "stored as ciphertext";
        } else {
            EXPECT_FALSE(prefs().hasKey(KljuceviPrefs::IgracSifra));
        }
        Prisustvo::Zatvori();
        Ponovo();
        d.stepSeconds(0.5);
        if (zadrzi) {
            ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; })) << "the next run logs in by itself";
            EXPECT_EQ(d.labelText("imeTxt"), "Zebra");
        } else {
            EXPECT_FALSE(stanje().profil.ulogovan);
            EXPECT_TRUE(usable("loginBtn"));
        }
        Prisustvo::Zatvori();
    }
}

TEST_F(Prijava, ARememberedLoginComesBackByItselfWithTheCipheredPassword)
{
    Ucitaj();
    NapraviNalog("SLON", "ABC");
    ASSERT_TRUE(Cekaj([&] { return aktivan("objAvatar"); }));
    d.tap("objAvatar/parent/avatar3");
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; }));
    d.tap("logoutBtn");
    // Log in from the login page with "log in automatically" on.
    stanje().profil.igracIme = stanje().profil.igracID = "Slon";
    stanje().profil.igracSifra = "abc";
    d.tap("loginBtn");
    if (!d.element("objOsnovni/autoLogButtRed/autoLogButt").get<platform::Toggle>()->isOn()) d.tap("objOsnovni/autoLogButtRed/autoLogButt");
    EXPECT_TRUE(stanje().profil.automatskoLogovanje);
    ASSERT_TRUE(Cekaj([&] { return usable("objOsnovni/btnUloguj"); }));
    d.tap("objOsnovni/btnUloguj");
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; })) << poruka();
    const std::string sifrovano = prefs().getString(KljuceviPrefs::IgracSifra);
    EXPECT_NE(sifrovano.find_first_not_of(" "), std::string::npos);
    EXPECT_EQ(sifrovano.find("abc"), std::string::npos) << "stored as ciphertext";
    EXPECT_EQ(platform::ValueEncryptor::build().DecryptString(sifrovano), "abc");
    EXPECT_EQ(prefs().getString(KljuceviPrefs::IgracIme), "Slon");

    Ponovo();
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; })) << "the next run logs in by itself";
    EXPECT_EQ(d.labelText("imeTxt"), "Slon");
    EXPECT_EQ(d.element("slikaBtn").get<platform::Picture>()->image(), "avatar_3");

    // A damaged stored password gives an empty one: the backend refuses it, nothing breaks.
    prefs().setString(KljuceviPrefs::IgracSifra, "ne-sifrovano");
    prefs().save();
    Prisustvo::Zatvori();
    Ponovo();
    EXPECT_EQ(stanje().profil.igracSifra, "");
    ASSERT_TRUE(Cekaj([&] { return aktivan("porukaDijalog"); }));
    EXPECT_EQ(poruka(), stanje().tabla.prevod.at("Log.Osnovni.NemaKorisnika"));
    EXPECT_FALSE(stanje().profil.ulogovan);
    EXPECT_TRUE(usable("loginBtn"));
}

// A guest on a hub that announces a newer version (3) and one of this version (2).
TEST(Verzija, ANewerHubVersionShowsTheUpdateNoticeInsteadOfTheModePicker)
{
    for (const auto& [verzija, obavijest] : {std::pair{"3", true}, std::pair{"2", false}}) {
        struct Gost : MeniEkran {
            void TestBody() override {}
        } g;
        hubtest::HubProcess hub({"--version", verzija});
        g.SetUp();
        InstalirajKonfiguraciju(hub.port());
        g.prefs().setString(KljuceviPrefs::jezik, "EN");
        g.prefs().setInt(KljuceviPrefs::odgledanPrvi, 1);
        g.prefs().setInt(KljuceviPrefs::odgledanDrugi, 1);
        g.Ucitaj();
        g.d.tap("loginGostBtn");
        g.d.tap("tastatura/ok");
        ASSERT_TRUE(g.Cekaj([] { return stanje().veza.verzijaServera != 0; })) << "the BI answer";
        EXPECT_EQ(stanje().veza.verzijaServera, std::stoi(verzija));
        g.d.tap("igraca2Btn");
        EXPECT_EQ(g.aktivan("update"), obavijest) << verzija;
        EXPECT_EQ(g.aktivan("multiplayerMeni"), !obavijest) << verzija;
    }
}

TEST_F(Prijava, PauseClosesThePresenceConnectionAndResumeResubscribes)
{
    Ucitaj();
    d.tap("loginGostBtn");
    Kucaj("tastatura", "VUK");
    d.tap("tastatura/ok");
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; }));
    d.pause();
    EXPECT_EQ(stanje().veza.server, nullptr);
    EXPECT_FALSE(stanje().veza.serverPovezan);
    const std::string id = stanje().profil.igracID;
    ASSERT_TRUE(Cekaj([&] { return IgraciNaHubu(serveri.hub->port()).find(id + "#") == std::string::npos; })) << "gone from the hub";
    d.resume();
    EXPECT_TRUE(stanje().veza.serverPovezan);
    ASSERT_NE(stanje().veza.server, nullptr);
    EXPECT_NE(IgraciNaHubu(serveri.hub->port()).find(id + "#"), std::string::npos) << "subscribed again";
    stanje().veza.verzijaServera = 0;
    ASSERT_TRUE(Cekaj([] { return stanje().veza.verzijaServera != 0; })) << "the polls run again";
}

class LaznaPrijava : public MeniEkran {
protected:
    void SetUp() override
    {
        MeniEkran::SetUp();
        InstalirajKonfiguraciju(hub.port());
        KoristiBackend(lazni.port(), "k");
        prefs().setString(KljuceviPrefs::jezik, "EN");
        prefs().setInt(KljuceviPrefs::odgledanPrvi, 1);
        Ucitaj();
        stanje().profil.igracIme = stanje().profil.igracID = "Slon";
        stanje().profil.igracSifra = "abc";
        lazni.Odgovor("/getSesija.php", token);
        lazni.Odgovor("/getKartu.php", karta);
    }

    // The request of `skripta` among those so far (the last one), or "".
    std::string Zahtjev(std::string_view skripta)
    {
        std::string nadjen;
        for (const std::string& z : lazni.svi())
            if (z.starts_with(skripta)) nadjen = z;
        return nadjen;
    }

    // A private request as the backend checks it: the token, the number, and the HMAC over the script
    // name and the query up to "&hs=".
    void ProvjeriRep(const std::string& zahtjev, int broj)
    {
        const std::size_t hs = zahtjev.rfind("&hs=");
        ASSERT_NE(hs, std::string::npos) << zahtjev;
        const std::string potpisano = zahtjev.substr(1, hs - 1);
        EXPECT_NE(potpisano.find("&t=" + token + "&n=" + std::to_string(broj)), std::string::npos) << zahtjev;
        EXPECT_TRUE(potpisano.ends_with("&n=" + std::to_string(broj))) << zahtjev;
        EXPECT_EQ(zahtjev.substr(hs + 4), platform::HmacSha256::hex(token, potpisano)) << zahtjev;
    }

    const std::string token = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    const std::string karta = "Slon|4102444800|6d6163";
    // Both members are constructed before SetUp runs, so their ports are already known there.
    hubtest::HubProcess hub;
    LazniBackend lazni;
};

TEST_F(LaznaPrijava, TheLoginAnswerFillsTheProfile)
{
    lazni.Odgovor("12|1|0|3|2|4|350|7");
    lazni.Zadrzi(true);
    m().PovezivanjeNaServere();
    EXPECT_FALSE(usable("loginBtn"));
    EXPECT_FALSE(usable("loginGostBtn"));
    // The answer is held back: frames go on while the request waits.
    d.step(30);
    EXPECT_FALSE(stanje().profil.ulogovanBaza);
    EXPECT_TRUE(m().cekajPovezivanjeAktivno());
    lazni.Zadrzi(false);
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; }));
    // The login, then its session with the same name and digest, then the hub ticket under the session.
    const std::vector<std::string> svi = lazni.svi();
    ASSERT_GE(svi.size(), 3u);  // the friend requests may follow
    EXPECT_EQ(svi[0].rfind("/getDataNovi.php?ID=Slon&Sif=", 0), 0u) << svi[0];
    const std::string sif = svi[0].substr(svi[0].find("&Sif="), 5 + 32);
    EXPECT_EQ(svi[1].rfind("/getSesija.php?ID=Slon" + sif + "&dID=", 0), 0u) << svi[1];
    EXPECT_EQ(svi[1].substr(svi[1].find("&H=")), svi[0].substr(svi[0].find("&H="))) << "signed as the login";
    EXPECT_EQ(svi[2].rfind("/getKartu.php?ID=Slon&t=", 0), 0u) << svi[2];
    ProvjeriRep(svi[2], 1);
    EXPECT_EQ(stanje().veza.hubKarta, karta);
    EXPECT_FALSE(prefs().hasKey(KljuceviPrefs::IgracSesija)) << "kept only with a saved login";
    const ZasticeneVrijednosti& s = m().sifra;
    EXPECT_EQ(s.DecryptInt(stanje().profil.coins), 12);
    EXPECT_EQ(s.DecryptInt(stanje().profil.stanjeBomba), 1);
    EXPECT_EQ(s.DecryptInt(stanje().profil.stanjeLed), 0);
    EXPECT_EQ(s.DecryptInt(stanje().profil.stanjeZemljotres), 3);
    EXPECT_EQ(s.DecryptInt(stanje().profil.stanjePomoc), 2);
    EXPECT_EQ(stanje().profil.igracLevel, 4);
    EXPECT_EQ(stanje().profil.igracXP, 350);
    EXPECT_EQ(stanje().profil.igracXPSledeciNivo, 7600);
    EXPECT_EQ(stanje().profil.igracSlikaNova, 7);
    EXPECT_EQ(d.labelText("coinsTxt"), "12");

    // Back from a game: no second login request.
    EXPECT_EQ(lazni.zahtjevi("/getDataNovi.php"), 1);
    ASSERT_TRUE(d.load(ImenaEkrana::Single).ok());
    d.step(5);
    Ucitaj();
    d.stepSeconds(1);
    EXPECT_TRUE(stanje().profil.ulogovan);
    EXPECT_EQ(lazni.zahtjevi("/getDataNovi.php"), 1);
    EXPECT_EQ(d.labelText("coinsTxt"), "12");
    EXPECT_EQ(d.element("slikaBtn").get<platform::Picture>()->image(), "avatar_7");
}

TEST_F(LaznaPrijava, EveryFailedAnswerLeavesAWorkingOfflineMenu)
{
    const std::string podaci = "12|1|0|3|2|4|350|7";
    const struct {
        std::string odgovor, sesija, karta;
        const char* kljuc;
    } slucajevi[] = {
        {"NEMA", token, karta, "Log.Osnovni.NemaKorisnika"},
        {"Greska", token, karta, "MP.Greska.Greska"},
        {"12|1|0|3|2|4|350|7|9", token, karta, "MP.Greska.Greska"},
        {"12|1|0|3|2|4|350|x", token, karta, "MP.Greska.Greska"},
        {"<b>OK</b>", token, karta, "MP.Greska.Greska"},
        // The login answers, its session does not: no login.
        {podaci, "NEMA", karta, "MP.Greska.Greska"},
        {podaci, "Greska", karta, "MP.Greska.Greska"},
        {podaci, token.substr(1), karta, "MP.Greska.Greska"},
        {podaci, "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF", karta, "MP.Greska.Greska"},
        // A session but no hub ticket for this player: no login either.
        {podaci, token, "Greska", "MP.Greska.Greska"},
        {podaci, token, "Vuk|4102444800|6d6163", "MP.Greska.Greska"},
        {podaci, token, "Slon|sutra|6d6163", "MP.Greska.Greska"},
    };
    for (const auto& c : slucajevi) {
        SCOPED_TRACE(c.odgovor + " / " + c.sesija + " / " + c.karta);
        lazni.Odgovor(c.odgovor);
        lazni.Odgovor("/getSesija.php", c.sesija);
        lazni.Odgovor("/getKartu.php", c.karta);
        d.element("porukaDijalog").setActive(false);
        m().PovezivanjeNaServere();
        ASSERT_TRUE(Cekaj([&] { return aktivan("porukaDijalog"); }));
        EXPECT_EQ(poruka(), stanje().tabla.prevod.at(c.kljuc));
        EXPECT_FALSE(stanje().profil.ulogovanBaza);
        EXPECT_TRUE(stanje().veza.sesijaToken.empty());
        EXPECT_TRUE(stanje().veza.hubKarta.empty());
        EXPECT_FALSE(stanje().veza.server) << "no presence connection without a ticket";
        EXPECT_TRUE(usable("loginBtn"));
        EXPECT_TRUE(usable("loginGostBtn"));
        EXPECT_EQ(d.labelText("onlineTxt"), "OFFLINE");
    }
    // A backend that does not answer at all.
    KoristiBackend(1, "k");
    d.element("porukaDijalog").setActive(false);
    m().PovezivanjeNaServere();
    ASSERT_TRUE(Cekaj([&] { return aktivan("porukaDijalog"); }));
    EXPECT_EQ(poruka(), stanje().tabla.prevod.at("MP.Greska.Greska"));
    EXPECT_TRUE(usable("loginBtn"));
}

TEST_F(LaznaPrijava, AHubThatCannotBeReachedEndsTheLogin)
{
    lazni.Odgovor("12|1|0|3|2|4|350|7");
    prefs().setString(KljuceviPrefs::IgracIme, "Slon");
    prefs().setInt(KljuceviPrefs::automatskoLogovanje, 1);
    prefs().save();
    stanje().profil.automatskoLogovanje = true;
    hub.stop();
    m().PovezivanjeNaServere();
    ASSERT_TRUE(Cekaj([&] { return aktivan("porukaDijalog"); }));
    EXPECT_EQ(poruka(), stanje().tabla.prevod.at("MP.Greska.Greska"));
    EXPECT_FALSE(stanje().profil.ulogovanBaza);
    EXPECT_FALSE(stanje().profil.ulogovan);
    EXPECT_FALSE(stanje().profil.automatskoLogovanje);
    EXPECT_FALSE(prefs().hasKey(KljuceviPrefs::IgracIme)) << "stored credentials are deleted";
    EXPECT_FALSE(prefs().hasKey(KljuceviPrefs::IgracSifra));
    EXPECT_EQ(prefs().getInt(KljuceviPrefs::automatskoLogovanje, -1), 0);
    EXPECT_TRUE(usable("loginBtn"));
    d.stepSeconds(0.5);
    EXPECT_FALSE(stanje().profil.ulogovan) << "the wait for the login finds no login";
}

TEST_F(LaznaPrijava, TheSessionIsKeptWithTheSavedLoginSignsEveryPrivateRequestAndLogoutDropsIt)
{
    lazni.Odgovor("12|1|0|3|2|4|350|7");
    stanje().profil.automatskoLogovanje = true;
    m().PovezivanjeNaServere();
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; })) << poruka();
    // Encrypted like the saved password, the number beside it.
    const std::string sifrovano = prefs().getString(KljuceviPrefs::IgracSesija);
    EXPECT_EQ(sifrovano.find(token), std::string::npos);
    EXPECT_EQ(platform::ValueEncryptor::build().DecryptString(sifrovano), token);
    EXPECT_EQ(stanje().veza.sesijaToken, sifrovano);
    // The ticket took 1, the login's download of the friend requests 2.
    EXPECT_EQ(prefs().getString(KljuceviPrefs::IgracSesijaBroj), "2");
    ASSERT_TRUE(Cekaj([&] { return !Zahtjev("/skiniZahtjev.php").empty(); }));
    ProvjeriRep(Zahtjev("/skiniZahtjev.php"), 2);

    // Each private request takes the next number; a public one none.
    m().startRoutine(m().baza.PosaljiData());
    ASSERT_TRUE(Cekaj([&] { return !Zahtjev("/addDataNovi.php").empty(); }));
    ProvjeriRep(Zahtjev("/addDataNovi.php"), 3);
    const std::size_t prijeDrugog = lazni.zahtjevi("/skiniZahtjev.php");
    m().startRoutine(m().baza.SkiniZahtjeve(false));
    ASSERT_TRUE(Cekaj([&] { return lazni.zahtjevi("/skiniZahtjev.php") > prijeDrugog; }));
    ProvjeriRep(Zahtjev("/skiniZahtjev.php"), 4);
    EXPECT_EQ(prefs().getString(KljuceviPrefs::IgracSesijaBroj), "4");
    // An online match's score carries its match ticket before the tail; a single-player score none.
    stanje().mec.kartaMeca = "r1|Slon|Sova|1700000000|ab";
    stanje().profil.poeni = m().sifra.EncryptInt(340);
    m().startRoutine(m().baza.PosaljiPoene(TabelaPoena::Mec, 1));
    ASSERT_TRUE(Cekaj([&] { return !Zahtjev("/addPoeni.php").empty(); }));
    EXPECT_NE(Zahtjev("/addPoeni.php").find("&T=m&P=0340&Pb=01&"), std::string::npos) << Zahtjev("/addPoeni.php");
    EXPECT_NE(Zahtjev("/addPoeni.php").find("&mt=r1%7CSlon%7CSova%7C1700000000%7Cab&t="), std::string::npos);
    ProvjeriRep(Zahtjev("/addPoeni.php"), 5);
    m().startRoutine(m().baza.PosaljiPoene(TabelaPoena::Single, 3));
    ASSERT_TRUE(Cekaj([&] { return lazni.zahtjevi("/addPoeni.php") == 2; }));
    EXPECT_EQ(Zahtjev("/addPoeni.php").find("&mt="), std::string::npos) << Zahtjev("/addPoeni.php");
    ProvjeriRep(Zahtjev("/addPoeni.php"), 6);
    stanje().mec.kartaMeca.clear();
    EXPECT_EQ(Zahtjev("/getDataNovi.php").find("&t="), std::string::npos);

    d.tap("logoutBtn");
    EXPECT_TRUE(stanje().veza.sesijaToken.empty());
    EXPECT_TRUE(stanje().veza.hubKarta.empty());
    EXPECT_FALSE(prefs().hasKey(KljuceviPrefs::IgracSesija));
    EXPECT_FALSE(prefs().hasKey(KljuceviPrefs::IgracSesijaBroj));
    // A guest afterwards sends nothing of it.
    const std::size_t prije = lazni.svi().size();
    m().startRoutine(m().baza.SkiniZahtjeve(false));
    ASSERT_TRUE(Cekaj([&] { return lazni.svi().size() > prije; }));
    EXPECT_EQ(lazni.svi().back().find("&t="), std::string::npos) << lazni.svi().back();
}

TEST_F(LaznaPrijava, TheHubTicketIsRenewedInTheBackgroundBeforeItRunsOutAndAtResume)
{
    KartaHuba::Osiguraj(d.engine());
    std::int64_t sada = 1'700'000'000;
    KartaHuba::sada = [&sada] { return sada; };
    struct VratiSat {
        ~VratiSat() { KartaHuba::sada = nullptr; }
    } vratiSat;
    lazni.Odgovor("12|1|0|3|2|4|350|7");
    lazni.Odgovor("/getKartu.php", "Slon|1700000600|m1");
    m().PovezivanjeNaServere();
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; })) << poruka();
    EXPECT_EQ(stanje().veza.hubKarta, "Slon|1700000600|m1");
    EXPECT_EQ(lazni.zahtjevi("/getKartu.php"), 1);

    // More than five minutes left: nothing is asked, however long the menu stays.
    lazni.Odgovor("/getKartu.php", "Slon|1700000900|m2");
    sada += 290;
    d.stepSeconds(2 * KartaHuba::razmakProvjere + 1);
    EXPECT_EQ(lazni.zahtjevi("/getKartu.php"), 1);
    // Under five minutes: the next look asks, under the session, and keeps the answer.
    sada += 20;
    d.stepSeconds(KartaHuba::razmakProvjere + 1);
    ASSERT_TRUE(Cekaj([] { return stanje().veza.hubKarta == "Slon|1700000900|m2"; }));
    EXPECT_EQ(lazni.zahtjevi("/getKartu.php"), 2);
    ProvjeriRep(Zahtjev("/getKartu.php"), static_cast<int>(stanje().veza.sesijaBroj));

    // A failed renewal keeps the ticket held; back from the background past its expiry, one is asked at once.
    lazni.Odgovor("/getKartu.php", "Greska");
    sada += 1000;
    d.pause();
    d.resume();
    ASSERT_TRUE(Cekaj([&] { return lazni.zahtjevi("/getKartu.php") == 3; }, std::chrono::milliseconds(500)));
    d.step(5);
    EXPECT_EQ(stanje().veza.hubKarta, "Slon|1700000900|m2");
    lazni.Odgovor("/getKartu.php", "Slon|1700002500|m3");
    d.pause();
    d.resume();
    ASSERT_TRUE(Cekaj([] { return stanje().veza.hubKarta == "Slon|1700002500|m3"; }, std::chrono::milliseconds(500)));

    // Logged out: no session, nothing asked any more.
    d.tap("logoutBtn");
    sada += 5000;
    d.pause();
    d.resume();
    d.stepSeconds(KartaHuba::razmakProvjere + 1);
    EXPECT_EQ(lazni.zahtjevi("/getKartu.php"), 4);
}

TEST_F(LaznaPrijava, TheSignUpPanelTakesOverTheNameTypedInTheLoginWindow)
{
    d.tap("loginBtn");
    EXPECT_EQ(d.labelText("objOsnovni/korisnikTxt"), "Slon");
    // The password typed last, hidden: the name on the next panel still shows as typed.
    d.tap("objOsnovni/btnSifra");
    Kucaj("tast", "ABC");
    d.tap("objOsnovni/btnKreiraj");
    ASSERT_TRUE(aktivan("objKreiraj"));
    EXPECT_EQ(d.element("objKreiraj").get<Logovanje_Kreiraj>()->unos.korisnik, "Slon");
    EXPECT_EQ(d.labelText("objKreiraj/korisnikTxt"), "Slon");
    EXPECT_FALSE(aktivan("objKreiraj/korisnikPodlogaTxt")) << "no placeholder over the name";
}

TEST_F(LaznaPrijava, ANameWithHiddenCharactersIsRefusedOnTheSignUpPanelBeforeSending)
{
    d.tap("loginBtn");
    d.tap("objOsnovni/btnKreiraj");
    ASSERT_TRUE(aktivan("objKreiraj"));
    Logovanje_Kreiraj& panel = *d.element("objKreiraj").get<Logovanje_Kreiraj>();
    const std::string obicna = stanje().tabla.prevod.at("Log.Kreiraj.Poruka");
    const std::string odbijena = stanje().tabla.prevod.at("Log.Kreiraj.NevidljivaSlova");
    EXPECT_EQ(d.label("objKreiraj/porukaTxt").text(), obicna);
    panel.unos.sifra1 = panel.unos.sifra2 = "abc";
    for (const char* ime : {"Sl\u202Eon", "\u2066Slon\u2069", "Sl\u200Bon", "Slon\u00AD", "\uFEFFSlon", "Sl\u200Fon"}) {
        panel.unos.korisnik = ime;
        d.stepSeconds(0.3);
        EXPECT_EQ(d.label("objKreiraj/porukaTxt").text(), odbijena) << ime;
        EXPECT_FALSE(usable("objKreiraj/btnKreiraj")) << ime;
        // Even a create that gets through (a tap in the same frame) sends nothing.
        panel.KreirajNalog();
        d.step(5);
    }
    EXPECT_EQ(lazni.zahtjevi(), 0);
    panel.unos.korisnik = "Slon";
    d.stepSeconds(0.3);
    EXPECT_EQ(d.label("objKreiraj/porukaTxt").text(), obicna);
    EXPECT_TRUE(usable("objKreiraj/btnKreiraj"));
}

TEST_F(LaznaPrijava, ANewAccountAsksItsSessionBeforeTheAvatarAndWithoutOneStaysOnThePanel)
{
    lazni.Odgovor("/provjeraDeviceID.php", "NEMA");
    lazni.Odgovor("/addNewUser.php", "OK");
    d.tap("loginBtn");
    d.tap("objOsnovni/btnKreiraj");
    Logovanje_Kreiraj& panel = *d.element("objKreiraj").get<Logovanje_Kreiraj>();
    panel.unos = {.korisnik = "Vuk", .sifra1 = "abc", .sifra2 = "abc"};

    // No session for the new account: the failed-login message, still on the panel.
    lazni.Odgovor("/getSesija.php", "Greska");
    panel.KreirajNalog();
    ASSERT_TRUE(Cekaj([&] { return aktivan("porukaDijalog"); }));
    EXPECT_EQ(poruka(), stanje().tabla.prevod.at("MP.Greska.Greska"));
    EXPECT_TRUE(aktivan("objKreiraj"));
    EXPECT_FALSE(aktivan("objAvatar"));
    EXPECT_FALSE(Sesija::Aktivna());

    lazni.Odgovor("/getSesija.php", token);
    d.element("porukaDijalog").setActive(false);
    panel.KreirajNalog();
    ASSERT_TRUE(Cekaj([&] { return aktivan("objAvatar"); }));
    EXPECT_EQ(Zahtjev("/getSesija.php").rfind("/getSesija.php?ID=Vuk&Sif=", 0), 0u) << Zahtjev("/getSesija.php");
    EXPECT_TRUE(Sesija::Aktivna());
    // The avatar goes out under the new session.
    d.tap("objAvatar/parent/avatar7");
    ASSERT_TRUE(Cekaj([&] { return !Zahtjev("/ubaciSliku.php").empty(); }));
    EXPECT_EQ(Zahtjev("/ubaciSliku.php").rfind("/ubaciSliku.php?ID=Vuk&s=07&h=", 0), 0u);
    ProvjeriRep(Zahtjev("/ubaciSliku.php"), 1);
}

}  // namespace
}  // namespace meni
