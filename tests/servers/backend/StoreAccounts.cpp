// What every store must do when it makes an account.
#include "StoreAccounts.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarion::backend::test {

namespace {

std::string stockOf(Storage& store, const char* name)
{
    const AccountLookup found = store.findAccount(name);
    if (found.status != Lookup::Found) return "missing";
    const Counters& c = found.account.counters;
    return std::to_string(c.coins) + " coins, " + std::to_string(c.bombs) + "/" + std::to_string(c.ice) + "/" +
        std::to_string(c.earthquakes) + "/" + std::to_string(c.hints) + ", level " + std::to_string(c.level) + ", xp " +
        std::to_string(c.xp);
}

}  // namespace

void checkNewAccountsGetTheirStartingStock(Storage& store, std::int64_t now)
{
    ASSERT_EQ(store.createAccount("Slon", "hash", "device-s", now, defaultStartingStock), Creation::Created);
    ASSERT_EQ(store.createAccount("Sova", "hash", "device-o", now, {.coins = 7, .bombs = 1, .ice = 0, .earthquakes = 4, .hints = 9}),
        Creation::Created);
    EXPECT_EQ(stockOf(store, "Slon"), "100 coins, 2/2/2/3, level 1, xp 0");
    EXPECT_EQ(stockOf(store, "Sova"), "7 coins, 1/0/4/9, level 1, xp 0");
    EXPECT_EQ(store.createAccount("Slon", "hash", "device-x", now, {.coins = 5000}), Creation::NameTaken);
    EXPECT_EQ(stockOf(store, "Slon"), "100 coins, 2/2/2/3, level 1, xp 0") << "a taken name keeps its stock";
}

}  // namespace tessarion::backend::test
