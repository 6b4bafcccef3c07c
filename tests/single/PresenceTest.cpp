// The board screens' presence poll: invitations addressed to this player are recorded and shown,
// withdrawals only from the recorded inviter count, and every entry is consumed.
#include "HubClientFixture.h"
#include "SingleFixture.h"

#include "webapi/Outbox.h"
#include "webapi/Sesija.h"
#include "core/Stanje.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "hub/NoobHubSlanje.h"
#include "hub/Prisustvo.h"
#include "platform/DataFolder.h"
#include "platform/Preferences.h"
#include "platform/ValueEncryptor.h"
#include "single/IgraVezeZadano.h"
#include "support/Eventually.h"

#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

class Presence : public SingleEkran {
protected:
    void SetUp() override
    {
        SingleEkran::SetUp();
        Ucitaj();
        veze.Pocni({.vlasnik = &s(), .pozivZaIgruEkran = &d.element("pozivZaIgruEkran"), .pozivZaPrijateljstvo = &d.element("pozivZaPrijateljstvo")});
        stanje().profil.igracID = "42";
        stanje().veza.server = std::make_shared<NoobHub>();  // never connected: only the entries below arrive
        stanje().veza.serverPovezan = true;
    }
    void TearDown() override
    {
        stanje().veza.server.reset();
        stanje().veza.serverPovezan = false;
        stanje().drustvo.pozivZaIgru.clear();
    }
    IgraVezeZadano veze;
};

TEST_F(Presence, InvitationForThisPlayerIsRecordedAndShownOthersAreConsumed)
{
    stanje().veza.server->poruke = {"0|0", "GmZ|7|99|Bob|1|0", "GmZ|7|42|Ana|2|3", "CnGmZ|8|42"};
    veze.ReceiveDataServer1();
    EXPECT_EQ(stanje().drustvo.pozivZaIgru, (std::map<std::string, std::string>{{"Aktivan", "1"}, {"Ime", "Ana"}, {"Posiljalac", "7"}, {"TipIgre", "2"}, {"Slika", "3"}}))
        << "the invitation to player 99 is not ours, and player 8 cannot withdraw player 7's";
    EXPECT_TRUE(d.element("pozivZaIgruEkran").active());
    EXPECT_EQ(stanje().veza.server->poruke, (std::vector<std::string>{"0|0", "0|0", "0|0"}));

    stanje().veza.server->poruke.push_back("CnGmZ|7|42");
    veze.ReceiveDataServer1();
    EXPECT_EQ(stanje().drustvo.pozivZaIgru["Aktivan"], "0");
    EXPECT_FALSE(d.element("pozivZaIgruEkran").active());
    EXPECT_EQ(stanje().veza.server->poruke, (std::vector<std::string>{"0|0"}));
}

TEST_F(Presence, NothingIsReadWithoutTheConnectionFlag)
{
    stanje().veza.serverPovezan = false;
    stanje().veza.server->poruke = {"GmZ|7|42|Ana|2|3"};
    veze.ReceiveDataServer1();
    EXPECT_TRUE(stanje().drustvo.pozivZaIgru.empty());
    EXPECT_EQ(stanje().veza.server->poruke, (std::vector<std::string>{"GmZ|7|42|Ana|2|3"}));
}

// The screen with the build's real outside calls, its hub a raw loopback peer: the calls the recording
// fake stands in for everywhere else, checked once on the wire.
class PravaVeza : public SingleEkran {
protected:
    void SetUp() override
    {
        SingleEkran::SetUp();
        InstalirajIsporucenuKonfiguraciju(peer.port());
        stanje().veza.poruke.clear();
        NoobHubSlanje::MozeSlati(d.engine()).provjeraInterneta = [] { return ProvjeraInterneta::Gotova(NoobHubSlanje::oznakaInterneta); };
        d.engine().screens().add(ImenaEkrana::Single, {.layout = ImenaEkrana::Single, .build = {}, .controller = [] {
                                                           return std::make_unique<Single>(std::make_unique<IgraVezeZadano>());
                                                       }});
        stanje().profil.ulogovan = true;
        stanje().profil.igracID = "42";
    }
    void TearDown() override
    {
        Prisustvo::Zatvori();
        stanje().veza.poruke.clear();
        InstalirajIsporucenuKonfiguraciju();  // later tests find it as the fixture leaves it
    }
    hubclienttest::RawPeer peer;
};

TEST_F(PravaVeza, ResumeSubscribesTheKeepAliveIsQueuedAndAPauseCloses)
{
    Ucitaj();
    d.pause();
    d.resume();  // not connected yet: the resume opens the presence connection
    ASSERT_TRUE(peer.accept());
    EXPECT_TRUE(stanje().veza.serverPovezan);
    EXPECT_EQ(peer.read(), "__SUB__" + HubPoruke::KanalPrisustva("42", "EN") + "__ENDSUB__");
    d.tap("pauzaDugme");  // back to the game: its clock runs again

    d.stepSeconds(0.9);
    EXPECT_EQ(peer.read(), "") << "the first keep-alive comes after a second";
    d.stepSeconds(0.2);
    EXPECT_EQ(peer.read(), hubclienttest::frame("OV")) << "queued and written by the sending routine";

    d.pause();
    EXPECT_FALSE(stanje().veza.serverPovezan);
    EXPECT_EQ(stanje().veza.server, nullptr);
    // The peer sees the connection end: a write to it fails once the close has arrived.
    EXPECT_TRUE(testsupport::eventually([&] { return !peer.write(hubclienttest::frame("BI|1|2|1")); },
        std::chrono::milliseconds(500), std::chrono::milliseconds(10)));
}

TEST_F(PravaVeza, GameOverOfARegisteredPlayerSendsTheScoreRequest)
{
    // The score goes out of the outbox under the player's session; both are kept in a data folder, this
    // test's own, which later tests of this program do not have.
    struct Podaci {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("tessarion-presence-" + std::to_string(::getpid()));
        Podaci() { platform::DataFolder::use(folder); }
        ~Podaci()
        {
            Sesija::Zavrsi();
            platform::Preferences::install(nullptr);
            platform::DataFolder::use({});
            std::filesystem::remove_all(folder);
        }
    } podaci;
    Sesija::Pocni(std::string(64, 'a'), false);
    // A second raw peer stands in for the web backend: the request line is what this test checks.
    hubclienttest::RawPeer backend;
    stanje().veza.bazaAdresaNOVA = platform::ValueEncryptor::build().EncryptString("http://127.0.0.1:" + std::to_string(backend.port()) + "/");
    stanje().profil.ulogovanKaoGost = false;
    Ucitaj();
    Prevuci(stanje().tabla.putRijeci1);
    ASSERT_TRUE(Cekaj([&] { return s().igraZavrsena; }, s().vrijeme + 1));
    d.stepSeconds(0.5);  // the engine drives the request out while frames run

    ASSERT_TRUE(backend.accept());
    const std::string zahtjev = backend.read();
    EXPECT_EQ(zahtjev.rfind("GET /addPoeni.php?ID=42&", 0), 0) << zahtjev;
    EXPECT_NE(zahtjev.find("&T=s&"), std::string::npos) << zahtjev;
    // Answered, the score leaves the outbox.
    ASSERT_TRUE(backend.write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK"));
    const auto rok = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Outbox::Zajednicki().Unosi().empty() && std::chrono::steady_clock::now() < rok) d.step();
    EXPECT_TRUE(Outbox::Zajednicki().Unosi().empty());
}

}  // namespace
