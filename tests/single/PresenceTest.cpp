// The board screens' presence poll: invitations addressed to this player are recorded and shown,
// withdrawals only from the recorded inviter count, and every entry is consumed.
#include "SingleFixture.h"

#include "hub/NoobHub.h"
#include "single/IgraVezeZadano.h"

namespace {

class Presence : public SingleEkran {
protected:
    void SetUp() override
    {
        SingleEkran::SetUp();
        Ucitaj();
        veze.Pocni({.vlasnik = &s(), .pozivZaIgruEkran = &d.element("pozivZaIgruEkran"), .pozivZaPrijateljstvo = &d.element("pozivZaPrijateljstvo")});
        Globals::igracID = "42";
        Globals::pozivZaIgru.clear();
        Globals::server = std::make_shared<NoobHub>();  // never connected: only the entries below arrive
        Globals::serverPovezan = true;
    }
    void TearDown() override
    {
        Globals::server.reset();
        Globals::serverPovezan = false;
        Globals::pozivZaIgru.clear();
    }
    IgraVezeZadano veze;
};

TEST_F(Presence, InvitationForThisPlayerIsRecordedAndShownOthersAreConsumed)
{
    Globals::server->poruke = {"0|0", "GmZ|7|99|Bob|1|0", "GmZ|7|42|Ana|2|3", "CnGmZ|8|42"};
    veze.ReceiveDataServer1();
    EXPECT_EQ(Globals::pozivZaIgru, (std::map<std::string, std::string>{{"Aktivan", "1"}, {"Ime", "Ana"}, {"Posiljalac", "7"}, {"TipIgre", "2"}, {"Slika", "3"}}))
        << "the invitation to player 99 is not ours, and player 8 cannot withdraw player 7's";
    EXPECT_TRUE(d.element("pozivZaIgruEkran").active());
    EXPECT_EQ(Globals::server->poruke, (std::vector<std::string>{"0|0", "0|0", "0|0"}));

    Globals::server->poruke.push_back("CnGmZ|7|42");
    veze.ReceiveDataServer1();
    EXPECT_EQ(Globals::pozivZaIgru["Aktivan"], "0");
    EXPECT_FALSE(d.element("pozivZaIgruEkran").active());
    EXPECT_EQ(Globals::server->poruke, (std::vector<std::string>{"0|0"}));
}

TEST_F(Presence, NothingIsReadWithoutTheConnectionFlag)
{
    Globals::serverPovezan = false;
    Globals::server->poruke = {"GmZ|7|42|Ana|2|3"};
    veze.ReceiveDataServer1();
    EXPECT_TRUE(Globals::pozivZaIgru.empty());
    EXPECT_EQ(Globals::server->poruke, (std::vector<std::string>{"GmZ|7|42|Ana|2|3"}));
}

}  // namespace
