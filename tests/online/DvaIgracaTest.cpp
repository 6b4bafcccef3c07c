// Two tessarion processes, headless, each with an online demo player, against the real tessarion-hub and
// tessarion-backend: they find each other (at random, or one inviting the other as a friend), play a whole
// match, and go back to the main menu; the backend then holds the match's result.
#include "DvaIgraca.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cstdlib>
#include <regex>
#include <map>
#include <thread>
#include <sstream>

namespace dvaigraca {
namespace {

using namespace std::chrono_literals;

// A match of three to five rounds at a human pace takes one to three minutes of game time (a quarter of
// that on the wall clock, with the players' faster clocks); the friend match adds the time its friend
// request and its lists take.
constexpr auto kRokMeca = 300s;

class DvaIgraca : public testing::Test {
protected:
    // One pair of servers for every match: each match has players of its own.
    static void SetUpTestSuite() { serveri = new Serveri(); }
    static void TearDownTestSuite()
    {
        delete serveri;
        serveri = nullptr;
    }

    // Starts two players and waits for both to be back on the main menu after their first match.
    static std::pair<Mec, Mec> Odigraj(Igrac& a, Igrac& b)
    {
        const bool gotovo = CekajSve({&a, &b}, "autoplay: main menu", kRokMeca);
        EXPECT_TRUE(gotovo) << Opis(a, b);
        const std::optional<Mec> ma = PrviMec(a.Izlaz()), mb = PrviMec(b.Izlaz());
        if (!ma || !mb) {
            ADD_FAILURE() << "no match reported";
            return {};
        }
        return {*ma, *mb};
    }

    // What both players printed and what the hub logged: any failed check of a match shows it, so that a
    // wrong result can be traced.
    static std::string Opis(const Igrac& a, const Igrac& b)
    {
        return "A:\n" + a.Opis() + "\nB:\n" + b.Opis() + "\nhub:\n" + serveri->HubLog();
    }

    // One winner at three rounds, and both saw the same score.
    static void JedanPobjednik(const Mec& a, const Mec& b)
    {
        EXPECT_NE(a.pobijedio, b.pobijedio) << "one winner";
        const Mec& pobjednik = a.pobijedio ? a : b;
        const Mec& gubitnik = a.pobijedio ? b : a;
        EXPECT_EQ(pobjednik.ja, 3);
        EXPECT_EQ(gubitnik.on, 3);
        EXPECT_EQ(pobjednik.on, gubitnik.ja);
    }

    // Both reviews hold the same rounds on the same words with mirrored outcomes (but for a round both
    // finished before either heard of the other, which both win); a find the other side recorded was made,
    // within a second of when it records it, and the loser of a round the winner cleared saw all three finds.
    static void IstiPregledi(const Igrac& a, const Igrac& b)
    {
        const std::vector<Runda> ra = PregledPrvogMeca(a.Izlaz()), rb = PregledPrvogMeca(b.Izlaz());
        ASSERT_EQ(ra.size(), rb.size());
        ASSERT_GE(ra.size(), 3u);
        const auto kraj = [](int ishod) { return ishod == 2 || ishod == 5; };
        EXPECT_TRUE(kraj(ra.back().ishod) && kraj(rb.back().ishod)) << "the last round ends the match";
        const auto svaTri = [](const std::array<int, 3>& s) { return s[0] >= 0 && s[1] >= 0 && s[2] >= 0; };
        const auto pobijedio = [](int ishod) { return ishod == 1 || ishod == 2; };
        for (std::size_t i = 0; i < ra.size(); ++i) {
            SCOPED_TRACE("round " + std::to_string(ra[i].runda));
            EXPECT_EQ(ra[i].runda, rb[i].runda);
            EXPECT_EQ(ra[i].rijeci, rb[i].rijeci);
            const bool obojica = svaTri(ra[i].ja) && svaTri(rb[i].ja);
            if (!obojica) {
                EXPECT_EQ(pobijedio(ra[i].ishod), !pobijedio(rb[i].ishod) && rb[i].ishod != 3) << ra[i].ishod << " " << rb[i].ishod;
                EXPECT_EQ(ra[i].ishod == 3, rb[i].ishod == 3);
            }
            for (const auto& [od, kod] : {std::pair{&ra[i], &rb[i]}, std::pair{&rb[i], &ra[i]}}) {
                for (int w = 0; w < 3; ++w) {
                    if (kod->on[w] < 0)
                        continue;
                    EXPECT_GE(od->ja[w], 0) << "word " << w + 1 << " seen found, never found";
                    EXPECT_LE(std::abs(kod->on[w] - od->ja[w]), 1) << "word " << w + 1;
                }
                if (!obojica && pobijedio(od->ishod) && svaTri(od->ja)) {
                    EXPECT_TRUE(svaTri(kod->on)) << "the loser saw the winner's three finds";
                }
            }
        }
    }

    static Serveri* serveri;
};

Serveri* DvaIgraca::serveri = nullptr;

// The monthly online leaderboard in English as the backend answers it: name -> "points|wins".
std::map<std::string, std::string> MjesecnaTabela(const std::string& odgovor)
{
    std::map<std::string, std::string> redovi;
    std::vector<std::string> dijelovi;
    std::stringstream s(odgovor);
    for (std::string d; std::getline(s, d, '#');) dijelovi.push_back(d);
    // own#n#row1#...: each row name|points|wins|avatar.
    for (std::size_t i = 2; i < dijelovi.size(); ++i) {
        const std::string& red = dijelovi[i];
        const auto prva = red.find('|'), zadnja = red.rfind('|');
        if (prva != std::string::npos && zadnja > prva) redovi[red.substr(0, prva)] = red.substr(prva + 1, zadnja - prva - 1);
    }
    return redovi;
}

TEST_F(DvaIgraca, ClassicMatchBetweenTwoAccountsEndsOnTheMonthlyBoardAndInTheProfiles)
{
    Igrac a(*serveri, "online", 101, {"--account", "Sova:tajna"}), b(*serveri, "online", 202, {"--account", "Lisica:tajna"});
    const auto [ma, mb] = Odigraj(a, b);
    SCOPED_TRACE(Opis(a, b));
    JedanPobjednik(ma, mb);
    IstiPregledi(a, b);
    EXPECT_EQ(ma.ispalio + mb.ispalio, 0) << "no attacks in a classic match";

    const auto tabela = MjesecnaTabela(serveri->Get("/getPoeni.php?ID=Sova&T=m&P=m&Jz=en"));
    for (const auto& [ime, mec] : {std::pair{"Sova", ma}, std::pair{"Lisica", mb}}) {
        EXPECT_EQ(mec.prije.id, ime) << "logged in with the account through the login window";
        ASSERT_TRUE(tabela.contains(ime)) << ime;
        EXPECT_EQ(tabela.at(ime), std::to_string(mec.poeni) + "|" + (mec.pobijedio ? "1" : "0")) << ime;

        // The stored profile is the one the result panel left: XP grown by the match points (or a new
        // level), coins for the winner.
        const std::string sif = serveri->Potpis("tajna");
        const std::string profil = serveri->Get("/getDataNovi.php?ID=" + std::string(ime) + "&Sif=" + sif +
            "&H=" + serveri->Potpis(ime + sif));
        const Profil& p = mec.poslije;
        std::ostringstream ocekivano;
        // A classic match uses no power-ups: the new account's starting stock stays (2, 2, 2, 3).
        ocekivano << p.coins << "|2|2|2|3|" << p.level << "|" << p.xp << "|";
        EXPECT_EQ(profil.rfind(ocekivano.str(), 0), 0u) << ime << ": " << profil << " after " << p.coins << " coins";
        if (p.level == mec.prije.level) {
            EXPECT_EQ(p.xp, mec.prije.xp + mec.poeni) << ime;
        } else {
            EXPECT_EQ(p.level, mec.prije.level + 1) << ime;
        }
        if (mec.pobijedio) {
            EXPECT_GT(p.coins, mec.prije.coins) << ime;
        } else if (p.level == mec.prije.level) {
            EXPECT_EQ(p.coins, mec.prije.coins) << ime << ": a lost match adds no coins";
        }
    }
}

// The backend goes away as a match is played, so both scores and the result panels' saves wait in the
// players' outboxes. One game keeps running and resends until the backend is back; the other is killed and
// started again (waiting for friends' invitations, which writes nothing of its own), so its outbox is read
// at start-up and goes out after its login. Each score reaches the monthly board once, and the profiles their saves.
TEST_F(DvaIgraca, AMatchThatEndedWhileTheBackendWasDownReachesTheBoardOnceWhenItIsBack)
{
    // Resends at most 4 s of game time apart (1 s of wall clock), so the test waits little once the backend is back.
    const auto flagovi = [](const char* nalog) { return std::vector<std::string>{"--account", nalog, "--outbox-wait-cap", "4"}; };
    auto ris = std::make_unique<Igrac>(*serveri, "online", 707, flagovi("Ris:tajna"));
    auto kuna = std::make_unique<Igrac>(*serveri, "online", 808, flagovi("Kuna:tajna"));
    ASSERT_TRUE(CekajSve({ris.get(), kuna.get()}, "autoplay: match 1 starts", kRokMeca)) << Opis(*ris, *kuna);
    serveri->ZaustaviBackend();
    const bool gotovo = CekajSve({ris.get(), kuna.get()}, "autoplay: main menu", kRokMeca);
    const std::optional<Mec> mr = PrviMec(ris->Izlaz()), mk = PrviMec(kuna->Izlaz());
    if (!gotovo || !mr || !mk) {
        serveri->PokreniBackend();
        FAIL() << "the match did not end\n"
               << Opis(*ris, *kuna);
    }
    SCOPED_TRACE(Opis(*ris, *kuna));
    JedanPobjednik(*mr, *mk);

    kuna.reset();
    serveri->PokreniBackend();
    kuna = std::make_unique<Igrac>(*serveri, "online-accept", 808, flagovi("Kuna:tajna"));

    const auto redovi = [&] {
        std::map<std::string, std::string> r;
        for (const Mec* mec : {&*mr, &*mk}) {
            const auto tabela = MjesecnaTabela(serveri->Get("/getPoeni.php?ID=" + mec->prije.id + "&T=m&P=m&Jz=en"));
            if (tabela.contains(mec->prije.id)) r[mec->prije.id] = tabela.at(mec->prije.id);
        }
        return r;
    };
    const std::map<std::string, std::string> ocekivano{
        {mr->prije.id, std::to_string(mr->poeni) + "|" + (mr->pobijedio ? "1" : "0")},
        {mk->prije.id, std::to_string(mk->poeni) + "|" + (mk->pobijedio ? "1" : "0")}};
    testsupport::eventually([&] { return redovi().size() >= 2; }, 60s, 250ms);
    EXPECT_EQ(redovi(), ocekivano) << "both scores, once each\n"
                                   << Opis(*ris, *kuna);
    // Several resend waits later nothing has come twice.
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(redovi(), ocekivano);

    // The saves of the result panels reached the profiles too.
    for (const Mec* mec : {&*mr, &*mk}) {
        const std::string& ime = mec->prije.id;
        const std::string sif = serveri->Potpis("tajna");
        const std::string profil = serveri->Get("/getDataNovi.php?ID=" + ime + "&Sif=" + sif + "&H=" + serveri->Potpis(ime + sif));
        std::ostringstream profilPoslije;
        profilPoslije << mec->poslije.coins << "|2|2|2|3|" << mec->poslije.level << "|" << mec->poslije.xp << "|";
        EXPECT_EQ(profil.rfind(profilPoslije.str(), 0), 0u) << ime << ": " << profil;
    }
}

TEST_F(DvaIgraca, FunMatchBetweenGuestsAttacksReachTheOtherBoard)
{
    Igrac a(*serveri, "online-fun", 303), b(*serveri, "online-fun", 404);
    const auto [ma, mb] = Odigraj(a, b);
    SCOPED_TRACE(Opis(a, b));
    JedanPobjednik(ma, mb);
    IstiPregledi(a, b);
    EXPECT_EQ(ma.prije.id.rfind("gst_", 0), 0u) << ma.prije.id;
    EXPECT_GT(ma.ispalio + mb.ispalio, 0);
    // Every attack fired reaches the other board, unless that player had already found all three words.
    EXPECT_GT(ma.primio + mb.primio, 0);
    EXPECT_LE(mb.primio, ma.ispalio);
    EXPECT_LE(ma.primio, mb.ispalio);
}

TEST_F(DvaIgraca, FriendMatchThroughAFriendRequestAndAnInvitationThatAThirdPartyCanNeitherReadNorDisturb)
{
    // A third party knows both names and has the game's client, not the servers' secret. Without the
    // players' tickets it can neither take their ids nor wait in their friend pair.
    hubtest::HubTestClient kaoVuk(serveri->hubPort()), uParu(serveri->hubPort());
    kaoVuk.subscribeBare("Tessarion|Vuk|EN");
    EXPECT_TRUE(kaoVuk.closedByHub());
    uParu.subscribeBare("IS_PMatchVukMedo|Medo|1");
    EXPECT_TRUE(uParu.closedByHub());
    // As a guest it listens on the presence channel and forges, all match long, what the two would send.
    std::atomic<bool> kraj = false;
    std::vector<std::string> cuo;
    std::thread uljez([&] {
        hubtest::HubTestClient njuskalo(serveri->hubPort());
        if (!njuskalo.subscribe("Tessarion|gst_Njuskalo|EN")) return;
        while (!kraj) {
            for (const char* lazna : {"GmZ|Vuk|Medo|Vuk|1|0", "CnGmZ|Vuk|Medo", "OdPr|Medo|Vuk", "DP|Vuk|Medo",
                     "Izl|Vuk", "PrOd|Medo", "GmZ|gst_Njuskalo|Nitko|Njuskalo|1|0"})
                njuskalo.publish(lazna);
            for (std::string& p : njuskalo.drainQuiet(200ms)) cuo.push_back(std::move(p));
        }
    });

    // Medo accepts what comes; Vuk asks Medo to be friends, then invites Medo from the friend picker.
    Igrac medo(*serveri, "online-accept", 505, {"--account", "Medo:tajna"});
    Igrac vuk(*serveri, "online-invite:Medo", 606, {"--account", "Vuk:tajna"});
    const auto [mv, mm] = Odigraj(vuk, medo);
    kraj = true;
    uljez.join();
    SCOPED_TRACE(Opis(vuk, medo));
    JedanPobjednik(mv, mm);
    EXPECT_EQ(serveri->PrivatniGet("Vuk", "tajna", "listaPrijatelja.php", "ID=Vuk&h=" + serveri->Potpis("Vuk")).find("Medo#"), 0u);
    // It heard its own echoes and nothing of the two: no invitation, no answer, no request notice.
    for (const std::string& p : cuo) {
        EXPECT_EQ(p.find("Vuk"), std::string::npos) << p;
        EXPECT_EQ(p.find("Medo"), std::string::npos) << p;
    }
    EXPECT_FALSE(cuo.empty()) << "its own invitation to nobody comes back to it";
}

// What each match in a player's output came to, in order: "won", "lost" (with the rounds and points) or
// "interrupted" (a connection-error or game-interrupted panel ended it, nothing paid).
struct Ishod {
    std::string kako;
    int ja = 0, on = 0, poeni = 0;
};

std::vector<Ishod> Ishodi(const std::string& izlaz)
{
    static const std::regex linija("autoplay: match \\d+ (won|lost|interrupted)(?: (\\d+):(\\d+), points (\\d+))?");
    std::vector<Ishod> ishodi;
    for (auto it = std::sregex_iterator(izlaz.begin(), izlaz.end(), linija); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        ishodi.push_back({m[1], m[2].matched ? std::stoi(m[2]) : 0, m[3].matched ? std::stoi(m[3]) : 0,
            m[4].matched ? std::stoi(m[4]) : 0});
    }
    return ishodi;
}

// Waits until both players have `n` match outcomes; false after `rok`.
bool CekajIshode(const Igrac& a, const Igrac& b, std::size_t n, std::chrono::seconds rok)
{
    return testsupport::eventually([&] { return Ishodi(a.Izlaz()).size() >= n && Ishodi(b.Izlaz()).size() >= n; }, rok, 200ms);
}

// A wait of `sekundi` of the players' time, whose clocks run kBrzinaSata times as fast as the wall clock.
void CekajVrijemeIgraca(double sekundi)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(sekundi / kBrzinaSata));
}

// Both results agree: one won what the other lost, with the same rounds on both screens.
void IstiRezultat(const Ishod& a, const Ishod& b)
{
    EXPECT_TRUE((a.kako == "won" && b.kako == "lost") || (a.kako == "lost" && b.kako == "won")) << a.kako << " " << b.kako;
    EXPECT_EQ(a.ja, b.on);
    EXPECT_EQ(a.on, b.ja);
}

// The monthly online board's row of each account ("points|wins") must be what its won and lost matches add
// up to: each match scored once, an interrupted one not at all.
void ProvjeriTabelu(const Serveri& serveri, const std::vector<std::pair<std::string, std::vector<Ishod>>>& igraci)
{
    const auto tabela = MjesecnaTabela(serveri.Get("/getPoeni.php?ID=" + igraci[0].first + "&T=m&P=m&Jz=en"));
    for (const auto& [ime, ishodi] : igraci) {
        int poeni = 0, pobjede = 0, odigrani = 0;
        for (const Ishod& i : ishodi) {
            if (i.kako == "interrupted") continue;
            ++odigrani;
            poeni += i.poeni;
            pobjede += i.kako == "won";
        }
        if (odigrani == 0) {
            EXPECT_FALSE(tabela.contains(ime)) << ime << ": nothing reached the backend";
            continue;
        }
        ASSERT_TRUE(tabela.contains(ime)) << ime;
        EXPECT_EQ(tabela.at(ime), std::to_string(poeni) + "|" + std::to_string(pobjede)) << ime;
    }
}

// Outages of the hub mid-match, measured in the players' time. One of 5 s is ridden out: the match goes
// on and ends alike on both screens. One of 25 s is past the silence limit: the panels end the match (a
// player whose link came back just before its limit wins it, the other sees the connection-error panel;
// never two winners), and the game then plays its next match on both of its hub connections.
TEST_F(DvaIgraca, AHubStoppedMidMatchIsRiddenOutForFiveSecondsAndEndsTheMatchInThePanelsForTwentyFive)
{
    struct Slucaj {
        double sekundi;
        bool prekida;  // the outage ends the match it hits
        std::string a, b;
    };
    const Slucaj slucajevi[] = {{5, false, "Jelen", "Jazavac"}, {25, true, "Vidra", "Dabar"}};
    for (const Slucaj& s : slucajevi) {
        SCOPED_TRACE(std::to_string(s.sekundi) + " s");
        Igrac a(*serveri, "online", 700 + static_cast<int>(s.sekundi), {"--account", s.a + ":tajna"});
        Igrac b(*serveri, "online", 800 + static_cast<int>(s.sekundi), {"--account", s.b + ":tajna"});
        ASSERT_TRUE(CekajSve({&a, &b}, " found ", 120s)) << Opis(a, b);
        serveri->ZaustaviHub();
        CekajVrijemeIgraca(s.sekundi);
        serveri->PokreniHub();
        const std::size_t mecevi = s.prekida ? 2 : 1;
        ASSERT_TRUE(CekajIshode(a, b, mecevi, kRokMeca)) << Opis(a, b);
        SCOPED_TRACE(Opis(a, b));
        EXPECT_NE(a.Opis().find("connection lost"), std::string::npos) << "the outage reached the game";
        const std::vector<Ishod> ia = Ishodi(a.Izlaz()), ib = Ishodi(b.Izlaz());
        if (s.prekida) {
            EXPECT_TRUE(ia[0].kako == "interrupted" || ib[0].kako == "interrupted");
            for (const Ishod& i : {ia[0], ib[0]})
                EXPECT_TRUE(i.kako == "interrupted" || i.kako == "won") << i.kako;
        } else {
            EXPECT_NE(ia[0].kako, "interrupted");
        }
        // The match played whole (the one that rode the outage out, or the next one) agrees on both screens.
        IstiRezultat(ia[mecevi - 1], ib[mecevi - 1]);
        ProvjeriTabelu(*serveri, {{s.a, ia}, {s.b, ib}});
    }
}

// A player frozen past the silence limit (its process stopped, its connections open): the one who stayed
// wins, the frozen one, thawed, is told it lost, and only the winner is paid.
TEST_F(DvaIgraca, APlayerFrozenPastTheLimitLosesTheMatchAndOnlyTheOneWhoStayedWins)
{
    Igrac a(*serveri, "online", 901, {"--account", "Sokol:tajna"}), b(*serveri, "online", 902, {"--account", "Orao:tajna"});
    ASSERT_TRUE(CekajSve({&a, &b}, " found ", 120s)) << Opis(a, b);
    b.Zamrzni();
    CekajVrijemeIgraca(40);
    b.Odmrzni();
    ASSERT_TRUE(CekajIshode(a, b, 1, kRokMeca)) << Opis(a, b);
    SCOPED_TRACE(Opis(a, b));
    const std::vector<Ishod> ia = Ishodi(a.Izlaz()), ib = Ishodi(b.Izlaz());
    EXPECT_EQ(ia[0].kako, "won");
    EXPECT_EQ(ib[0].kako, "interrupted");
    ProvjeriTabelu(*serveri, {{"Sokol", {ia[0]}}, {"Orao", {ib[0]}}});
}

}  // namespace
}  // namespace dvaigraca
