// The shared presence poll: who gets which entry, consumption, and a poll stopped by its handler.
#include "core/Stanje.h"
#include "hub/NoobHub.h"
#include "hub/PrijemPrisustva.h"

#include <gtest/gtest.h>

namespace {

class PrijemPrisustvaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stanje().profil.igracID = "ana1";
        // Never connected: receiveData reads nothing, so the entries are the test's.
        stanje().veza.server = std::make_shared<NoobHub>();
        stanje().veza.serverPovezan = true;
    }
    void TearDown() override
    {
        stanje().veza.server.reset();
        stanje().veza.serverPovezan = false;
    }
    std::vector<std::string>& poruke() { return stanje().veza.server->poruke; }

    PrijemPrisustva prijem;
    std::vector<std::string> primljeno;
};

TEST_F(PrijemPrisustvaTest, AddressedCodesReachTheirHandlersInOrderAndEveryEntryIsConsumed)
{
    prijem.NaSve("BI", [&](const PrijemPrisustva::Polja& p) { primljeno.push_back("BI " + p[1]); });
    prijem.Na("GmZ", [&](const PrijemPrisustva::Polja& p) { primljeno.push_back("GmZ " + p[1]); });
    prijem.Na("GmZ", [&](const PrijemPrisustva::Polja& p) { primljeno.push_back("GmZ again " + p[1]); });
    // Na compares field 2 with the own id. "boris2" is someone else, "GmZ|dule4" has no field 2,
    // and "ana1x" merely begins with the id. CnGmZ has no handler. NaSve takes BI although its
    // field 2 is 3.
    poruke() = {"0|0", "BI|12|3|4", "GmZ|cira3|boris2|Cira|1|7", "GmZ|cira3|ana1|Cira|1|7", "GmZ|dule4",
        "CnGmZ|cira3|ana1", "GmZ|dule4|ana1x|D|1|2"};
    prijem.ReceiveData();
    EXPECT_EQ(primljeno, (std::vector<std::string>{"BI 12", "GmZ cira3", "GmZ again cira3"}));
    // A consumed entry is overwritten with "0|0" and stays until the next poll. Of seven entries,
    // the one already consumed is removed and six are overwritten.
    EXPECT_EQ(poruke(), std::vector<std::string>(6, "0|0")) << "the old consumed entry is dropped, the rest consumed";

    poruke().push_back("BI|1|1|1");
    prijem.ReceiveData();
    // The six old markers are gone, and only the entry consumed by this poll remains.
    EXPECT_EQ(poruke(), (std::vector<std::string>{"0|0"}));
    EXPECT_EQ(primljeno.back(), "BI 1");
}

TEST_F(PrijemPrisustvaTest, AStoppedPollLeavesTheRestForTheNextPollAndNothingRunsWhileDisconnected)
{
    prijem.Na("OdPr", [&](const PrijemPrisustva::Polja& p) {
        primljeno.push_back("OdPr " + p[1]);
        prijem.Prekini();
    });
    prijem.Na("GmZ", [&](const PrijemPrisustva::Polja& p) { primljeno.push_back("GmZ " + p[1]); });
    poruke() = {"OdPr|boris2|ana1", "GmZ|cira3|ana1|Cira|1|7"};
    prijem.ReceiveData();
    EXPECT_EQ(primljeno, (std::vector<std::string>{"OdPr boris2"}));
    EXPECT_EQ(poruke()[1], "GmZ|cira3|ana1|Cira|1|7");

    stanje().veza.serverPovezan = false;
    prijem.ReceiveData();
    EXPECT_EQ(primljeno.size(), 1u);
    stanje().veza.serverPovezan = true;
    prijem.ReceiveData();
    EXPECT_EQ(primljeno.back(), "GmZ cira3");
}

}  // namespace
