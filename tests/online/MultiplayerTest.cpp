// The matchmaking screen against a raw loopback peer that plays the hub byte for byte: the widening
// ranges, the pairing rules, the card exchange, the countdown and the ways out.
#include "HubClientFixture.h"
#include "MecFixture.h"

#include "localization/Jezik.h"
#include "online/Multiplayer.h"
#include "platform/BannerAd.h"
#include "platform/Label.h"
#include "platform/Picture.h"

#include <regex>
#include <thread>

namespace {

using hubclienttest::frame;
using hubclienttest::RawPeer;

class MultiplayerEkran : public MecEkran {
protected:
    void SetUp() override
    {
        MecEkran::SetUp();
        InstalirajHub(hub.port());
        OnlineEkrani::RegistrujMPClassic(d.engine());
        NoobHubSlanje::MozeSlati(d.engine()).provjeraInterneta = [] { return ProvjeraInterneta::Gotova(""); };
        stanje().mec.tipIgreMP = 1;
        auto prevod = d.engine().resources().text("Prevod");
        ASSERT_TRUE(prevod);
        Jezik::PostaviJezik(*prevod);
    }
    void TearDown() override
    {
        stanje().veza.server2.reset();
        stanje().veza.server2Povezan = false;
    }

    void UcitajLobi()
    {
        auto s = d.load(ImenaEkrana::Multiplayer);
        ASSERT_TRUE(s.ok()) << s.error();
        d.step();  // the screen starts (and connects) in its first frame
        ASSERT_TRUE(hub.accept());
    }
    Multiplayer& mp() { return *d.engine().root().getInChildren<Multiplayer>(); }

    // Steps `sekundi` of game time (a millisecond of real time per frame, so that bytes arrive), collecting
    // what the screen wrote to the peer.
    std::string Korak(double sekundi)
    {
        const int okviri = static_cast<int>(sekundi * 60 + 0.5);
        for (int i = 0; i < okviri; ++i) {
            d.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return hub.read(std::chrono::milliseconds(30));
    }

    // Steps frame by frame until `uslov` holds, for at most one second of game time; what the screen wrote
    // meanwhile is returned.
    std::string Dok(const std::function<bool()>& uslov)
    {
        std::string bajtovi;
        for (int i = 0; i < 60 && !uslov(); ++i)
            bajtovi += Korak(1.0 / 60);
        return bajtovi + Korak(1.0 / 60);
    }

    static std::vector<std::string> MO(const std::string& bajtovi)
    {
        std::vector<std::string> r;
        static const std::regex mo("__J2P__MO\\|ana1\\|3\\|(\\d+)__J3K__");
        for (auto it = std::sregex_iterator(bajtovi.begin(), bajtovi.end(), mo); it != std::sregex_iterator(); ++it)
            r.push_back((*it)[1]);
        return r;
    }

    // The matchmaking banner covers none of `imena` (what the player must read or press) and shows the
    // promotion meant for this screen.
    void BanerNePokriva(std::initializer_list<const char*> imena)
    {
        const auto baner = stanje().uredjaj.bannerMultiplayer.lock();
        ASSERT_TRUE(baner && baner->visible());
        const auto okvir = [](const platform::Element& e) {
            const platform::Affine t = e.worldTransform();
            return std::pair{t.apply(e.localRect().min), t.apply(e.localRect().max())};
        };
        const auto [b0, b1] = okvir(*baner->element());
        for (const char* ime : imena) {
            const platform::Element& e = d.element(ime);
            if (!e.activeInHierarchy()) continue;
            const auto [e0, e1] = okvir(e);
            const bool preklapa = std::max(b0.x, e0.x) < std::min(b1.x, e1.x) && std::max(b0.y, e0.y) < std::min(b1.y, e1.y);
            EXPECT_FALSE(preklapa) << ime << " lies under the banner";
        }
        EXPECT_EQ(baner->element()->find("Text")->get<platform::Label>()->text(), stanje().tabla.prevod.at("Reklama.3"))
            << "no promotion of another mode while a match is being made";
    }

    RawPeer hub;
};

TEST_F(MultiplayerEkran, RangesWidenEveryTenSecondsOfOneSearch)
{
    UcitajLobi();
    std::string bajtovi = Korak(0.1);
    EXPECT_NE(bajtovi.find("__SUB__IS_FMatchEN|ana1|3__ENDSUB__"), std::string::npos) << bajtovi;
    std::vector<std::string> rasponi = MO(bajtovi);
    for (int i = 0; i < 5; ++i)
        for (const std::string& r : MO(Korak(10)))
            rasponi.push_back(r);
    EXPECT_EQ(rasponi, (std::vector<std::string>{"1", "3", "7", "11", "30", "30"}));
    EXPECT_EQ(d.labelText("cekanjeTxt"), stanje().tabla.prevod.at("Multi.NemaUJeziku")) << "said after 20 s";
}

// 20 s without a player of the same language: the screen says so and offers the computer and, to a player
// of another language, the English queue, where the search goes on (its level range from the start).
TEST_F(MultiplayerEkran, ALongWaitOffersTheComputerOrTheEnglishQueue)
{
    int racunar = 0;
    Multiplayer::igrajProtivRacunara = [&](platform::Engine&) { ++racunar; };
    for (const char* jezik : {"EN", "HR"}) {
        SCOPED_TRACE(jezik);
        stanje().tabla.jezik = jezik;
        UcitajLobi();
        Korak(19);
        EXPECT_EQ(d.labelText("cekanjeTxt"), stanje().tabla.prevod.at("MP.Trazim"));
        EXPECT_FALSE(d.element("racunarDugme").active());
        Korak(1.5);
        EXPECT_EQ(d.labelText("cekanjeTxt"), stanje().tabla.prevod.at("Multi.NemaUJeziku"));
        EXPECT_TRUE(d.element("racunarDugme").active());
        EXPECT_EQ(d.element("jezikDugme").active(), std::string(jezik) != "EN");
        EXPECT_EQ(d.labelText("jezikDugmeTxt"), stanje().tabla.prevod.at("Multi.TraziEngleski"));
        if (std::string(jezik) == "EN") {
            d.tap("racunarDugme");
            EXPECT_EQ(racunar, 1);
            EXPECT_EQ(stanje().veza.server2, nullptr) << "the search was left as by the cancel button";
            continue;
        }
        d.tap("jezikDugme");
        const std::string bajtovi = Korak(0.2);
        EXPECT_NE(bajtovi.find("__SUB__IS_FMatchEN|ana1|3__ENDSUB__"), std::string::npos) << bajtovi;
        EXPECT_EQ(MO(bajtovi), std::vector<std::string>{"1"});
        EXPECT_EQ(stanje().tabla.jezik, "EN");
        EXPECT_FALSE(d.element("jezikDugme").active());
        EXPECT_EQ(d.labelText("cekanjeTxt"), stanje().tabla.prevod.at("MP.Trazim"));
    }
    Multiplayer::igrajProtivRacunara = nullptr;
    stanje().tabla.jezik = "EN";
}

TEST_F(MultiplayerEkran, PairingRulesCardExchangeAndCountdown)
{
    UcitajLobi();
    Korak(0.1);
    BanerNePokriva({"cekanjeTxt", "igracPanel", "odustaniDugme"});
    // Named twice, naming two others, without its ticket, with an empty ticket field: all consumed without
    // effect; then the real pairing, then a second.
    hub.write(frame("MPo|ana1|ana1|r1|100|m1") + frame("MPo|x|y|r2|100|m2") + frame("MPo|gst_77|ana1|r0") +
        frame("MPo|gst_77|ana1|r0|100|"));
    Korak(0.1);
    EXPECT_FALSE(mp().nasaoProtivnika);
    hub.write(frame("MPo|gst_77|ana1|r3|1700000000|m3") + frame("MPo|ana1|zora|r4|1700000000|m4"));
    std::string bajtovi = Dok([&] { return mp().nasaoProtivnika; });
    EXPECT_TRUE(mp().nasaoProtivnika);
    EXPECT_FALSE(stanje().mec.igracStrana);
    EXPECT_EQ(stanje().mec.igracSuparnikID, "gst_77");
    EXPECT_EQ(stanje().mec.kartaMeca, "r3|gst_77|ana1|1700000000|m3");
    EXPECT_NE(bajtovi.find("__SUB__ISMPr3|ana1|r3|gst_77|ana1|1700000000|m3__ENDSUB__"), std::string::npos) << bajtovi;
    EXPECT_EQ(bajtovi.find("ISMPr4"), std::string::npos);
    EXPECT_NE(bajtovi.find(frame("Tu|ana1")), std::string::npos);

    // A third id's "Tu" draws nothing; the own "Tu" echo draws the own card, whose echo is ignored, as is a
    // third id's card.
    hub.write(frame("Tu|zora"));
    EXPECT_EQ(Korak(0.2).find("Ime|"), std::string::npos);
    hub.write(frame("Tu|ana1"));
    bajtovi.clear();
    for (int i = 0; i < 60 && bajtovi.find("Ime|") == std::string::npos; ++i)
        bajtovi += Korak(1.0 / 60);
    EXPECT_NE(bajtovi.find(frame("Ime|ana1|Ana|3|0")), std::string::npos) << bajtovi;
    hub.write(frame("Ime|ana1|Ana|3|0") + frame("Ime|zora|Zora|9|4") + frame("Izl|zora|0"));
    Korak(0.1);
    EXPECT_FALSE(mp().primioIme);
    EXPECT_TRUE(mp().nasaoProtivnika) << "a third id leaving is no opponent leaving";

    // A guest's card: the empty picture whatever avatar it names; the countdown starts.
    hub.write(frame("Ime|gst_77|Gost 77|1|5"));
    for (int i = 0; i < 60 && !mp().primioIme; ++i)
        Korak(1.0 / 60);
    ASSERT_TRUE(mp().primioIme);
    EXPECT_EQ(d.element("igrac2Slika").get<platform::Picture>()->image(), "prazna_profil_slika");
    EXPECT_EQ(d.labelText("igrac2ImeTxt"), "Gost 77");
    EXPECT_TRUE(d.element("pozadinaStart").active());
    EXPECT_EQ(d.element("odustaniDugme").position().y, -355);
    d.step();
    EXPECT_EQ(d.labelText("vrijemeTxt"), "5");
    BanerNePokriva({"vrijemeTxt", "igracPanel", "odustaniDugme"});
    // The board generator is on its match screen first: its "Start" arrives during the countdown and waits
    // for the match screen.
    hub.write(frame("Start|gst_77|HOUSES|GARDENS|MOUNTAINS|V-3.5"));
    // No new attempt once the card is in.
    bajtovi = Korak(6.5);
    EXPECT_TRUE(MO(bajtovi).empty());
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::MPClassic);
    bajtovi += Dok([&] { return stanje().tabla.rijec3 == "MOUNTAINS"; });
    bajtovi += Korak(0.1);
    EXPECT_EQ(stanje().tabla.rijec1, "HOUSES");
    EXPECT_NE(bajtovi.find("PrStart|ana1"), std::string::npos) << bajtovi;
}

TEST_F(MultiplayerEkran, OpponentGivingUpStartsTheSearchAgainAtTheFirstRange)
{
    UcitajLobi();
    Korak(10.1);  // second attempt, range 3
    hub.write(frame("MPo|ana1|boris2|r5|1700000000|m5"));
    Dok([&] { return mp().nasaoProtivnika; });
    hub.write(frame("Ime|boris2|Boris|4|2"));
    Dok([&] { return mp().vrijemeAkt; });
    ASSERT_TRUE(mp().vrijemeAkt);
    EXPECT_TRUE(stanje().mec.igracStrana);
    hub.write(frame("Izl|boris2|0"));
    Dok([&] { return !mp().vrijemeAkt; });
    EXPECT_FALSE(mp().vrijemeAkt);
    EXPECT_EQ(d.labelText("cekanjeTxt"), "Your opponent left. Searching again...");
    EXPECT_EQ(MO(Korak(2.6)), std::vector<std::string>{"1"});
}

TEST_F(MultiplayerEkran, FriendsArePairedByTheHubAndMeetInTheRoomWithTheTicket)
{
    // The inviter (tipIgreMP 2) is the pair's first id and makes the boards; the invitee (3) the second.
    for (const int tip : {2, 3}) {
        SCOPED_TRACE(tip);
        const bool pozivalac = tip == 2;
        stanje().mec.tipIgreMP = tip;
        stanje().drustvo.pozivZaIgru["Posiljalac"] = "boris2";
        UcitajLobi();
        std::string bajtovi = Korak(0.1);
        const std::string par = pozivalac ? "ana1boris2" : "boris2ana1";
        EXPECT_NE(bajtovi.find("__SUB__IS_PMatch" + par + "|ana1|3__ENDSUB__"), std::string::npos) << bajtovi;
        EXPECT_EQ(bajtovi.find("Tu|"), std::string::npos) << "nobody but this player hears the pairing request";
        EXPECT_TRUE(MO(bajtovi).empty());
        // A pairing with someone other than the friend is not this match.
        hub.write(frame(pozivalac ? "MPo|ana1|zora|r6|1700000000|m6" : "MPo|zora|ana1|r6|1700000000|m6"));
        Korak(0.1);
        EXPECT_FALSE(mp().nasaoProtivnika);
        const std::string mpo = pozivalac ? "MPo|ana1|boris2|r7|1700000000|m7" : "MPo|boris2|ana1|r7|1700000000|m7";
        hub.write(frame(mpo));
        bajtovi = Dok([&] { return mp().nasaoProtivnika; });
        const std::string karta = pozivalac ? "r7|ana1|boris2|1700000000|m7" : "r7|boris2|ana1|1700000000|m7";
        EXPECT_EQ(stanje().mec.igracStrana, pozivalac);
        EXPECT_EQ(stanje().mec.kartaMeca, karta);
        EXPECT_NE(bajtovi.find("__SUB__ISMPr7|ana1|" + karta + "__ENDSUB__"), std::string::npos) << bajtovi;
        EXPECT_NE(bajtovi.find(frame("Tu|ana1")), std::string::npos);
        // The card exchange goes on in the room as after a random pairing.
        hub.write(frame("Tu|boris2"));
        EXPECT_NE(Dok([] { return false; }).find(frame("Ime|ana1|Ana|3|0")), std::string::npos);
        hub.write(frame("Ime|boris2|Boris|4|2"));
        Dok([&] { return mp().vrijemeAkt; });
        EXPECT_TRUE(mp().vrijemeAkt);
        EXPECT_EQ(d.labelText("igrac2ImeTxt"), "Boris");
        // The next side starts on a fresh screen and connection.
        stanje().veza.server2->closeSocket();
        stanje().veza.server2.reset();
        stanje().veza.server2Povezan = false;
        hub.closeConnections();
    }
}

TEST_F(MultiplayerEkran, FriendWhoGivesUpSendsTheInviterBackToTheMenu)
{
    stanje().mec.tipIgreMP = 2;
    stanje().drustvo.pozivZaIgru["Posiljalac"] = "boris2";
    UcitajLobi();
    Korak(0.1);
    hub.write(frame("MPo|ana1|boris2|r8|1700000000|m8"));
    Dok([&] { return mp().nasaoProtivnika; });
    EXPECT_TRUE(stanje().mec.igracStrana);
    // Only the friend's giving up counts.
    hub.write(frame("PrOd|zora"));
    Korak(0.2);
    EXPECT_FALSE(d.element("prijateljOdustao").active());
    hub.write(frame("PrOd|boris2"));
    Dok([&] { return d.element("prijateljOdustao").active(); });
    EXPECT_TRUE(d.element("prijateljOdustao").active());
    Korak(2.1);
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni);
    EXPECT_FALSE(stanje().veza.server2);
}

TEST_F(MultiplayerEkran, DeclinedInvitationOnThePresenceConnectionSendsTheInviterBack)
{
    // The presence connection goes to a peer of its own.
    RawPeer prisustvo;
    InstalirajHub(prisustvo.port());
    stanje().veza.server = std::make_shared<NoobHub>();
    ASSERT_TRUE(stanje().veza.server->setupSocket());
    stanje().veza.serverPovezan = true;
    ASSERT_TRUE(prisustvo.accept());
    InstalirajHub(hub.port());
    stanje().mec.tipIgreMP = 2;
    stanje().drustvo.pozivZaIgru["Posiljalac"] = "boris2";
    UcitajLobi();
    Korak(0.1);
    // Addressed to someone else, or sent by this player: nothing happens.
    prisustvo.write(frame("OdPr|boris2|zora") + frame("OdPr|ana1|ana1"));
    Korak(0.5);
    EXPECT_FALSE(d.element("prijateljOdustao").active());
    prisustvo.write(frame("OdPr|boris2|ana1"));
    Dok([&] { return d.element("prijateljOdustao").active(); });
    EXPECT_TRUE(d.element("prijateljOdustao").active());
    Korak(2.1);
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni);
    stanje().veza.server.reset();
    stanje().veza.serverPovezan = false;
}

TEST_F(MultiplayerEkran, PauseLeavesTheSearchAndResumeGoesToTheMenu)
{
    UcitajLobi();
    Korak(0.1);
    d.pause();
    EXPECT_NE(hub.read().find(frame("Izl|ana1|0")), std::string::npos);
    EXPECT_FALSE(stanje().veza.server2);
    d.resume();
    d.step(2);
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni);
}

TEST_F(MultiplayerEkran, GivingUpTellsTheHubAndLeaves)
{
    UcitajLobi();
    Korak(0.1);
    ASSERT_FALSE(stanje().uredjaj.bannerMultiplayer.expired());
    EXPECT_TRUE(stanje().uredjaj.bannerMultiplayer.lock()->visible()) << "the matchmaking banner is up while searching";
    d.tap("odustaniDugme");
    d.step();
    EXPECT_NE(hub.read().find(frame("Izl|ana1|0")), std::string::npos);
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni);
    EXPECT_TRUE(stanje().uredjaj.bannerMultiplayer.expired()) << "giving up takes the matchmaking banner away";
    EXPECT_FALSE(stanje().veza.server2Povezan);
}

}  // namespace
