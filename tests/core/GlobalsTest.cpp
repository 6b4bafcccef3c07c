// Start values of the shared state that other screens rely on.
#include "core/Globals.h"

#include <gtest/gtest.h>

namespace {

TEST(Globals, EveryLeaderboardStartsNeverDownloaded) {
    EXPECT_EQ(Globals::vrijemeTabela.size(), 40u);
    for (const char* kod : {"EN", "NJ", "FR", "HR", "SR"}) {
        for (const char* tabela : {"11", "12", "13", "14", "21", "22", "23", "24"}) {
            const auto it = Globals::vrijemeTabela.find(std::string(kod) + tabela);
            ASSERT_NE(it, Globals::vrijemeTabela.end()) << kod << tabela;
            EXPECT_EQ(it->second, -75.0f);
        }
    }
    EXPECT_TRUE(Globals::dataTabela.empty());
}

}  // namespace
