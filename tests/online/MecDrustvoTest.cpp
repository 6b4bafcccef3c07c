// The social side of "MP_Classic" with the real hub and backend: the opponent options panel's friend request,
// and an invitation accepted from the banner in the middle of a match.
#include "MecMrezaFixture.h"

#include "webapi/BazaUrl.h"
#include "webapi/Sesija.h"
#include "support/SesijaNaServeru.h"
#include "hub/Prisustvo.h"
#include "online/Multiplayer.h"
#include "platform/Button.h"
#include "platform/DataFolder.h"
#include "platform/ValueEncryptor.h"
#include "servers/backend/BackendProcess.h"
#include "servers/backend/TempDir.h"

#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>

namespace {

using H = HubPoruke;

class MecDrustvo : public MecMreza {
protected:
    void SetUp() override
    {
        std::ofstream(dir.file("key")) << kljuc;
        backend = std::make_unique<tessarion::backend::test::BackendProcess>(dir.file("db.sqlite"), dir.file("key"));
        MecMreza::SetUp();
        // The session lives beside the saved login, in the preferences of a data folder of the test's own.
        platform::DataFolder::use(dir.file(""));
        const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
        stanje().veza.bazaAdresaNOVA = e.EncryptString(Adresa());
        stanje().veza.bazaKljuc = e.EncryptString(kljuc);
        stanje().drustvo.prijateljiLista.clear();
        stanje().drustvo.pozivZaIgru.clear();
        for (const char* ime : {"ana1", "boris2"})
            ASSERT_EQ(Get(url().addNewUser(ime, "abc", std::string("uredjaj-") + ime)), "OK");
        // The match screen's friend request goes out under this player's session, as after a login.
        const std::optional<std::string> token = Sesija::Token(Get(url().getSesija("ana1", "abc", "uredjaj-ana1")));
        ASSERT_TRUE(token) << "no session for ana1";
        Sesija::Pocni(*token, false);
        ASSERT_TRUE(Prisustvo::Otvori());
        stanje().veza.serverPovezan = true;
        d.engine().screens().add(ImenaEkrana::Multiplayer, {.layout = ImenaEkrana::Multiplayer, .build = {}, .controller = [] {
                                                                return std::make_unique<Multiplayer>();
                                                            }});
    }

    void TearDown() override
    {
        Prisustvo::Zatvori();
        Sesija::Zavrsi();
        MecMreza::TearDown();
    }

    // The game's own presence poll, banner and backend requests.
    std::unique_ptr<IgraVeze> NapraviVeze() override { return nullptr; }

    std::string Adresa() const { return "http://127.0.0.1:" + std::to_string(backend->port()) + "/"; }
    BazaUrl url() const { return BazaUrl(Adresa(), kljuc); }
    std::string Get(const std::string& u)
    {
        httplib::Client klijent("127.0.0.1", backend->port());
        auto odgovor = klijent.Get(u.substr(Adresa().size() - 1));
        return odgovor && odgovor->status == 200 ? odgovor->body : std::string("(no answer)");
    }

    // A presence connection of the test for player `id`: it hears what is sent on the presence channel.
    std::unique_ptr<hubtest::HubTestClient> Prisutan(const std::string& id)
    {
        auto k = std::make_unique<hubtest::HubTestClient>(hub.port());
        EXPECT_TRUE(k->subscribe(H::KanalPrisustva(id, "EN")));
        return k;
    }

    // Payloads with code `kod` that reached `k` while the screen ran for `sekundi`.
    std::vector<std::string> Primljene(hubtest::HubTestClient& k, std::string_view kod, double sekundi)
    {
        std::vector<std::string> nadjene;
        Stepaj([&] {
            for (std::string& p : k.drainQuiet(std::chrono::milliseconds(1)))
                if (H::Kod(p) == kod) nadjene.push_back(std::move(p));
            return false;
        },
            sekundi);
        return nadjene;
    }

    bool Usable(std::string_view ime) { return d.element(ime).get<platform::Button>()->usable(); }

    const std::string kljuc = "kljuc-za-mec";
    tessarion::backend::test::TempDir dir;
    std::unique_ptr<tessarion::backend::test::BackendProcess> backend;
};

TEST_F(MecDrustvo, OpponentOptionsAskTheOpponentOnceAndAnnounceTheRequestOverTheHub)
{
    auto boris = Prisutan("boris2");
    stanje().drustvo.prijateljiLista = {"boris2#4"};
    stanje().mec.igracStrana = true;
    Ucitaj();
    d.tap("igrac2Okvir");
    ASSERT_TRUE(d.element("protivnikOpcije").active());
    EXPECT_EQ(d.labelText("btnZahtjevTxt"), "Send friend request");
    EXPECT_FALSE(Usable("btnZahtjev")) << "already a friend";
    d.tap("protivnikOpcijeZatvori");
    EXPECT_FALSE(d.element("protivnikOpcije").active());

    // Only the text before "#" is the friend's id.
    stanje().drustvo.prijateljiLista = {"boris22#4", "x#boris2"};
    d.tap("igrac2Okvir");
    ASSERT_TRUE(Usable("btnZahtjev"));
    d.tap("btnZahtjev");
    ASSERT_TRUE(Stepaj([&] { return !d.element("protivnikOpcije").active(); }, 5));
    EXPECT_FALSE(Usable("btnZahtjev"));
    EXPECT_NE(Get(sesijatest::SaSesijom(Adresa(), kljuc, "boris2", "abc", "uredjaj-boris2").skiniZahtjev("boris2")).find("ana1"), std::string::npos);
    const std::vector<std::string> dp = Primljene(*boris, H::DP, 1);
    ASSERT_EQ(dp.size(), 1u);
    EXPECT_EQ(H::Polja(dp[0]), (std::vector<std::string>{"DP", "ana1", "boris2"}));

    // Asked again before the answer: the backend refuses ("ImaZah"), the button goes off and nothing is announced.
    d.tap("igrac2Okvir");
    ASSERT_TRUE(Usable("btnZahtjev"));
    d.tap("btnZahtjev");
    ASSERT_TRUE(Stepaj([&] { return !d.element("protivnikOpcije").active(); }, 5));
    EXPECT_FALSE(Usable("btnZahtjev"));
    EXPECT_TRUE(Primljene(*boris, H::DP, 1).empty());
    EXPECT_TRUE(NaEkranu()) << "the match goes on";
}

TEST_F(MecDrustvo, AGuestHasNoOpponentOptions)
{
    stanje().profil.ulogovanKaoGost = true;
    Ucitaj();
    d.tap("igrac2Okvir");
    d.step();
    EXPECT_FALSE(d.element("protivnikOpcije").active());
}

TEST_F(MecDrustvo, AcceptingFromTheBannerLeavesTheMatchAndJoinsTheInviter)
{
    auto cira = Prisutan("cira3");
    stanje().mec.igracStrana = true;
    Ucitaj();
    ASSERT_FALSE(Cekaj(H::Start).empty()) << "the match is on";

    cira->publish("GmZ|cira3|ana1|Cira|1|7");
    ASSERT_TRUE(Stepaj([&] { return d.element("pozivZaIgruEkran").active(); }, 3));
    EXPECT_EQ(d.labelText("pozivIme"), "Cira");
    d.tap("pozivZaIgruEkran");
    ASSERT_TRUE(Stepaj([&] { return d.engine().screenName() == ImenaEkrana::Multiplayer; }, 2));

    // The opponent of the match is told this player left; the invitation is taken.
    ASSERT_FALSE(Cekaj(H::Izl).empty());
    EXPECT_EQ(H::Polja(Cekaj(H::Izl)), (std::vector<std::string>{"Izl", "ana1", "0"}));
    EXPECT_EQ(stanje().drustvo.pozivZaIgru["Aktivan"], "0");
    EXPECT_EQ(stanje().mec.tipIgre, 1);
    EXPECT_EQ(stanje().mec.tipIgreMP, 3);
    // The matchmaking screen asks the hub to pair this player with the inviter.
    ASSERT_TRUE(Stepaj([&] { return stanje().veza.server2 && !stanje().veza.server2->kanal.empty(); }, 2));
    EXPECT_EQ(stanje().veza.server2->kanal, H::KanalPrijatelja("cira3", "ana1", "ana1", stanje().profil.igracLevel));
    EXPECT_EQ(stanje().mec.igracSuparnikID, "cira3");
}

// An opponent whose claims fail three times loses the match, and the game reports it to the backend under
// its session, naming the match: the backend keeps the room, both players and the reasons.
TEST_F(MecDrustvo, AnOpponentWhoseClaimsFailThreeTimesIsReportedToTheBackend)
{
    stanje().mec.igracStrana = true;
    Ucitaj();
    ASSERT_TRUE(ZapocniRunduGeneratora());
    Stepaj([] { return false; }, 2);
    Posalji("Pog|boris2|25|1");
    Posalji("Pog|boris2|25|2");
    Posalji("Pog|boris2|25|3");
    ASSERT_TRUE(Stepaj([&] { return m().mecGotov; }, 3));
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaKraj);

    std::string kept;
    Stepaj([&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(dir.file("db.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(
            db, "SELECT room, reporter, reported, reason FROM cheat_reports",
            [](void* out, int n, char** values, char**) {
                for (int i = 0; i < n; ++i)
                    *static_cast<std::string*>(out) += std::string(values[i] ? values[i] : "NULL") + ";";
                return 0;
            },
            &kept, nullptr);
        sqlite3_close(db);
        return !kept.empty();
    },
        5);
    EXPECT_EQ(kept, std::string(kSoba) + ";ana1;boris2;poeni,poeni,poeni;");
}

}  // namespace
