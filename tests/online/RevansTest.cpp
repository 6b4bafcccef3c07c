// The rematch on the match-end panel of "MP_Classic" with the real hub: the other player (the scripted peer)
// asks before, after or along with this player; the hub's pairing starts the next match in a new room. A
// lone request expires after 15 s, and leaving declines it.
#include "MecMrezaFixture.h"

#include "platform/Label.h"

namespace {

using H = HubPoruke;

class RevansMeca : public MecMreza {
protected:
    void SetUp() override
    {
        MecMreza::SetUp();
        staraKarta = stanje().mec.kartaMeca;
    }

    // The match has ended with a win and the panel has come to its end button.
    void KrajMeca()
    {
        Ucitaj();
        // The notes by their keys, whatever translations the screen loaded.
        for (const char* kljuc : {"Multi.RevansCeka", "Multi.RevansIstekao", "Multi.RevansOdbijen", "Multi.RevansPonuda"})
            stanje().tabla.prevod[kljuc] = kljuc;
        stanje().mec.vrstaPoruke = Mec::PobjedaKraj;
        m().mecGotov = true;
        m().svePogodjeno->setActive(true);
        ASSERT_TRUE(Stepaj([&] { return Aktivan("svePogodjeno/ButtonRevans"); }, 10)) << "Rematch is offered";
        EXPECT_TRUE(Aktivan("svePogodjeno/ButtonKraj"));
    }

    bool Aktivan(const char* ime)
    {
        platform::Element* e = d.engine().find(ime);
        return e && e->activeInHierarchy();
    }

    // The note above the result, or "" while it is hidden.
    std::string Napomena()
    {
        platform::Element* e = d.engine().find("svePogodjeno/revansNapomena");
        return e && e->activeInHierarchy() ? e->get<platform::Label>()->text() : std::string();
    }

    // The other player's side: its offer in the old room, and its request to the hub.
    void PeerNudi() { peer->publish(H::Spoji({H::Rev, stanje().mec.igracSuparnikID})); }
    void PeerTrazi() { ASSERT_TRUE(peer->subscribe(H::KanalRevansa(staraKarta, stanje().mec.igracSuparnikID))); }

    // The hub's pairing reached both: this screen runs the next match in the new room, as the board
    // generator (A of the old ticket stays A), and its first payload there reaches the peer.
    void NoviMecPocinje()
    {
        // The pairing names this player as A, so the peer's reader keeps it with the screen's payloads.
        const std::string mpo = Cekaj(H::MPo);
        ASSERT_FALSE(mpo.empty()) << "the peer is paired";
        const std::optional<std::string> karta = H::KartaMeca(mpo);
        ASSERT_TRUE(karta);
        ASSERT_TRUE(Stepaj([&] { return stanje().mec.kartaMeca == *karta; }, 3)) << "the screen took the pairing";
        EXPECT_NE(H::Polje(*karta, 0), H::Polje(staraKarta, 0)) << "a room of its own";
        EXPECT_TRUE(stanje().mec.igracStrana);
        EXPECT_TRUE(NaEkranu());
        ASSERT_TRUE(peer->subscribe(H::KanalMeca(std::string(*H::Polje(*karta, 0)), stanje().mec.igracSuparnikID, *karta)));
        odScreena.clear();
        const std::string start = Cekaj(H::Start, 5);
        EXPECT_FALSE(start.empty()) << "the new match's first board reaches the other player";
        EXPECT_FALSE(m().mecGotov);
        EXPECT_FALSE(Aktivan("svePogodjeno/ButtonKraj"));
    }

    std::string staraKarta;
};

TEST_F(RevansMeca, BothAskingInAnyOrderStartsTheNextMatchInANewRoom)
{
    enum class Red { PeerPrvi,
        EkranPrvi,
        ZajednoSaHubom };
    for (Red red : {Red::PeerPrvi, Red::EkranPrvi, Red::ZajednoSaHubom}) {
        SCOPED_TRACE(static_cast<int>(red));
        if (red != Red::PeerPrvi) {
            // A fresh screen and peer in the old room for each order.
            TearDown();
            SetUp();
        }
        KrajMeca();
        if (red == Red::PeerPrvi) {
            PeerNudi();
            ASSERT_TRUE(Stepaj([&] { return Napomena() == "Multi.RevansPonuda"; }, 2)) << "the offer is shown: " << Napomena();
            d.tap("svePogodjeno/ButtonRevans");
            EXPECT_FALSE(Cekaj(H::Rev).empty()) << "this player's answer reaches the other";
            PeerTrazi();
        } else if (red == Red::EkranPrvi) {
            d.tap("svePogodjeno/ButtonRevans");
            EXPECT_FALSE(Cekaj(H::Rev).empty());
            EXPECT_EQ(Napomena(), "Multi.RevansCeka");
            EXPECT_FALSE(Aktivan("svePogodjeno/ButtonRevans")) << "pressed once";
            PeerNudi();
            PeerTrazi();
        } else {
            // The other player asks the hub at once, without waiting to hear this one.
            PeerNudi();
            PeerTrazi();
            d.tap("svePogodjeno/ButtonRevans");
        }
        NoviMecPocinje();
    }
}

TEST_F(RevansMeca, ALoneRequestExpiresAfterFifteenSecondsWithANote)
{
    KrajMeca();
    d.tap("svePogodjeno/ButtonRevans");
    ASSERT_FALSE(Cekaj(H::Rev).empty());
    EXPECT_FALSE(Stepaj([&] { return Napomena() != "Multi.RevansCeka"; }, 14)) << "still waiting at 14 s";
    ASSERT_TRUE(Stepaj([&] { return Napomena() == "Multi.RevansIstekao"; }, 2));
    EXPECT_FALSE(Cekaj(H::RevNe, 1).empty()) << "the other player is told";
    EXPECT_FALSE(Aktivan("svePogodjeno/ButtonRevans"));
    EXPECT_TRUE(Aktivan("svePogodjeno/ButtonKraj"));
    // A late offer of the other player no longer starts anything.
    PeerNudi();
    PeerTrazi();
    EXPECT_FALSE(Stepaj([&] { return stanje().mec.kartaMeca != staraKarta; }, 2));
}

TEST_F(RevansMeca, TheOtherPlayerLeavingOrWithdrawingDeclinesAtOnce)
{
    for (std::string_view kod : {H::Izl, H::RevNe, H::PrOd}) {
        SCOPED_TRACE(std::string(kod));
        if (kod != H::Izl) {
            TearDown();
            SetUp();
        }
        KrajMeca();
        d.tap("svePogodjeno/ButtonRevans");
        ASSERT_FALSE(Cekaj(H::Rev).empty());
        peer->publish(H::Spoji({kod, stanje().mec.igracSuparnikID}));
        EXPECT_TRUE(Stepaj([&] { return Napomena() == "Multi.RevansOdbijen"; }, 1));
        EXPECT_FALSE(Aktivan("svePogodjeno/ButtonRevans"));
    }
}

TEST_F(RevansMeca, AnOpponentGoneBeforeThePanelEndsIsNotOfferedARematch)
{
    Ucitaj();
    stanje().tabla.prevod["Multi.RevansOdbijen"] = "Multi.RevansOdbijen";
    stanje().mec.vrstaPoruke = Mec::PobjedaKraj;
    m().mecGotov = true;
    m().svePogodjeno->setActive(true);
    peer->publish(H::Spoji({H::RevNe, stanje().mec.igracSuparnikID}));
    ASSERT_TRUE(Stepaj([&] { return Aktivan("svePogodjeno/ButtonKraj"); }, 10));
    d.step(2);
    EXPECT_FALSE(Aktivan("svePogodjeno/ButtonRevans"));
    EXPECT_EQ(Napomena(), "Multi.RevansOdbijen");
}

TEST_F(RevansMeca, LeavingThePanelDeclinesTheOthersOffer)
{
    KrajMeca();
    PeerNudi();
    ASSERT_TRUE(Stepaj([&] { return Napomena() == "Multi.RevansPonuda"; }, 2));
    d.tap("svePogodjeno/ButtonKraj");
    std::optional<std::string> ne;
    for (const std::string& p : peer->drainQuiet(std::chrono::milliseconds(300)))
        if (H::Kod(p) == H::RevNe)
            ne = p;
    EXPECT_EQ(ne, H::Spoji({H::RevNe, stanje().profil.igracID}));
}

}  // namespace
