// Start values of the shared state and the constants that other screens rely on.
#include "core/Globals.h"

#include "core/Konst.h"
#include "platform/BuildConfiguration.h"
#include "platform/ValueEncryptor.h"
#include "support/ShippedConfiguration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The keys are a language code followed by a two-digit table code, such as EN11. Five codes times
// eight tables make 40, so the size check and the 40 lookups together also rule out a key outside
// this pattern.
TEST(Globals, EveryLeaderboardStartsNeverDownloaded)
{
    EXPECT_EQ(Globals::vrijemeTabela.size(), 40u);
    for (const char* kod : {"EN", "NJ", "FR", "HR", "SR"}) {
        for (const char* tabela : {"11", "12", "13", "14", "21", "22", "23", "24"}) {
            const auto it = Globals::vrijemeTabela.find(std::string(kod) + tabela);
            // A missing key has to end the test here, because the next line dereferences the
            // iterator.
            ASSERT_NE(it, Globals::vrijemeTabela.end()) << kod << tabela;
            EXPECT_EQ(it->second, -75.0f);
        }
    }
    EXPECT_TRUE(Globals::dataTabela.empty());
}

}  // namespace

namespace {

void InstallBuildConfiguration()
{
    const base::Status installed = testsupport::installShippedConfiguration();
    ASSERT_TRUE(installed) << installed.error();
}

// Every economy value is ciphertext of an integer under the build key, so each name reaches its entry.
TEST(Konst, EncryptedValuesAreIntegerCiphertexts)
{
    // Installed by the test itself, so it does not depend on another test having run first.
    InstallBuildConfiguration();
    const auto& sifra = platform::ValueEncryptor::build();
    // Pointers to the accessors, not their strings: each accessor is called in the loop below,
    // after the configuration is in place.
    const std::string& (*const vrijednosti[])() = {
        Konst::dodajCoinsPobjeda,
        Konst::dodajCoinsPrekinuta,
        Konst::dodajCoinsCPU1,
        Konst::dodajCoinsCPU2,
        Konst::dodajCoinsCPU3,
        Konst::dodajCoinsCPU4,
        Konst::dodajCoinsCPU5,
        Konst::gostBrojBombi,
        Konst::gostBrojLed,
        Konst::gostBrojZemljotres,
        Konst::gostBrojPomoc,
        Konst::gostBrojCoins,
        Konst::osvojenLevelNagrada,
        Konst::oglasBrojCoinaNagrada,
        Konst::cijenaPomoc,
        Konst::cijenaZemljotres,
        Konst::cijenaBomba,
        Konst::cijenaLed,
    };
    for (const auto vrijednost : vrijednosti) {
        const std::string& tekst = vrijednost();
        EXPECT_TRUE(sifra.tryDecryptInt(tekst).has_value()) << "'" << tekst << "'";
        // Base64 may start with a digit; a plain number is digits throughout.
        EXPECT_NE(tekst.find_first_not_of("-0123456789"), std::string::npos) << "held as ciphertext, not as a number";
    }
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
    // the next line requires an id after the prefix.
    EXPECT_EQ(Konst::updateIgreLink().rfind("market://details?id=", 0), 0u);
    EXPECT_GT(Konst::updateIgreLink().size(), std::string("market://details?id=").size());
    EXPECT_FALSE(Konst::oglasRewarded().empty());
}

TEST(Globals, StartValuesComeFromTheBuildConfigurationAsCiphertext)
{
    InstallBuildConfiguration();
    Globals::Pokretanje();
    const auto& sifra = platform::ValueEncryptor::build();
    for (const std::string* zaliha :
        {&Globals::stanjeBomba, &Globals::stanjeLed, &Globals::stanjeZemljotres, &Globals::stanjePomoc}) {
        const std::optional<int> broj = sifra.tryDecryptInt(*zaliha);
        ASSERT_TRUE(broj.has_value()) << *zaliha;
        EXPECT_GE(*broj, 0);
    }
    // Compares the decrypted numbers, so the check does not require the two ciphertexts to be
    // equal.
    EXPECT_EQ(sifra.DecryptInt(Globals::stanjeBomba),
        sifra.DecryptInt(platform::BuildConfiguration::shared().encrypted("stanjeBomba")));
    // A failed decryption becomes an empty string, which the ASSERT stops before back() would read
    // a character that is not there.
    const std::string adresa = sifra.tryDecryptString(Globals::bazaAdresaNOVA).value_or("");
    ASSERT_FALSE(adresa.empty());
    EXPECT_EQ(adresa.back(), '/');
    EXPECT_FALSE(sifra.tryDecryptString(Globals::bazaKljuc).value_or("").empty());
}

}  // namespace
