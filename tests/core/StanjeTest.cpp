// Start values of the shared state and the constants that other screens rely on.
#include "core/Stanje.h"

#include "core/Konst.h"
#include "core/Pojacanja.h"
#include "platform/BuildConfiguration.h"
#include "platform/ValueEncryptor.h"
#include "support/ShippedConfiguration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

TEST(Stanje, EveryLeaderboardStartsNeverDownloaded)
{
    EXPECT_EQ(stanje().drustvo.vrijemeTabela.size(), 40u);
    for (const char* kod : {"EN", "NJ", "FR", "HR", "SR"}) {
        for (const char* tabela : {"11", "12", "13", "14", "21", "22", "23", "24"}) {
            const auto it = stanje().drustvo.vrijemeTabela.find(std::string(kod) + tabela);
            ASSERT_NE(it, stanje().drustvo.vrijemeTabela.end()) << kod << tabela;
            EXPECT_EQ(it->second, -75.0f);
        }
    }
    EXPECT_TRUE(stanje().drustvo.dataTabela.empty());
}

// One reset brings every group back, start values that are not empty included, so no test inherits the
// state an earlier one left.
TEST(Stanje, ResetBringsEveryGroupBackToItsStartValues)
{
    Stanje& s = stanje();
    s.tabla.rijec1 = "KUCA";
    s.tabla.rijec2Pog = true;
    s.tabla.dugme[5].x = 3;
    s.tabla.jezik = "HR";
    s.profil.igracIme = "Ana";
    s.profil.ulogovan = true;
    s.mec.tipIgreMP = 3;
    s.mec.otvoriProdavnicu = true;
    s.drustvo.vrijemeTabela["EN11"] = 12.0f;
    s.drustvo.tipIgrePrijatelj = 1;
    s.drustvo.vrijemeIzmedjuPrijatelja = 40;
    s.veza.poruke.push_back(SaljiClass{{}, "x", true, 1.0f});
    s.veza.primljeneUnikatnePoruke.push_back("y");
    s.veza.sesijaBroj = 9;
    s.uredjaj.prvoStartovanje = false;
    s.uredjaj.zvukEfekti = 1;

    s.reset();

    EXPECT_TRUE(s.tabla.rijec1.empty());
    EXPECT_FALSE(s.tabla.rijec2Pog);
    EXPECT_EQ(s.tabla.dugme[5].x, 0);
    EXPECT_TRUE(s.tabla.jezik.empty());
    EXPECT_TRUE(s.profil.igracIme.empty());
    EXPECT_FALSE(s.profil.ulogovan);
    EXPECT_EQ(s.mec.tipIgreMP, 0);
    EXPECT_FALSE(s.mec.otvoriProdavnicu);
    EXPECT_EQ(s.drustvo.vrijemeTabela.at("EN11"), -75.0f);
    EXPECT_EQ(s.drustvo.vrijemeTabela.size(), 40u);
    EXPECT_EQ(s.drustvo.tipIgrePrijatelj, 2);
    EXPECT_EQ(s.drustvo.vrijemeIzmedjuPrijatelja, -1);
    EXPECT_TRUE(s.veza.poruke.empty());
    EXPECT_TRUE(s.veza.primljeneUnikatnePoruke.empty());
    EXPECT_EQ(s.veza.sesijaBroj, 0);
    EXPECT_TRUE(s.uredjaj.prvoStartovanje);
    EXPECT_EQ(s.uredjaj.zvukEfekti, 0);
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
    InstallBuildConfiguration();
    const auto& sifra = platform::ValueEncryptor::build();
    const std::string& (*const vrijednosti[])() = {
        Konst::dodajCoinsPobjeda,
        Konst::dodajCoinsPrekinuta,
        Konst::dodajCoinsCPU1,
        Konst::dodajCoinsCPU2,
        Konst::dodajCoinsCPU3,
        Konst::dodajCoinsCPU4,
        Konst::dodajCoinsCPU5,
        Konst::gostBrojCoins,
        Konst::osvojenLevelNagrada,
        Konst::oglasBrojCoinaNagrada,
    };
    std::vector<const std::string*> tekstovi;
    for (const auto vrijednost : vrijednosti) tekstovi.push_back(&vrijednost());
    for (const OpisPojacanja& p : pojacanja) {
        tekstovi.push_back(&Konst::gostBroj(p.vrsta));
        tekstovi.push_back(&Konst::cijena(p.vrsta));
    }
    for (const std::string* t : tekstovi) {
        const std::string& tekst = *t;
        EXPECT_TRUE(sifra.tryDecryptInt(tekst).has_value()) << "'" << tekst << "'";
        // Base64 may start with a digit; a plain number is digits throughout.
        EXPECT_NE(tekst.find_first_not_of("-0123456789"), std::string::npos) << "held as ciphertext, not as a number";
    }
    EXPECT_EQ(Konst::updateIgreLink().rfind("market://details?id=", 0), 0u);
    EXPECT_GT(Konst::updateIgreLink().size(), std::string("market://details?id=").size());
    EXPECT_FALSE(Konst::oglasRewarded().empty());
}

TEST(Stanje, StartValuesComeFromTheBuildConfigurationAsCiphertext)
{
    InstallBuildConfiguration();
    stanje().Pokretanje();
    const auto& sifra = platform::ValueEncryptor::build();
    for (const std::string* zaliha :
        {&stanje().profil.stanjeBomba, &stanje().profil.stanjeLed, &stanje().profil.stanjeZemljotres, &stanje().profil.stanjePomoc}) {
        const std::optional<int> broj = sifra.tryDecryptInt(*zaliha);
        ASSERT_TRUE(broj.has_value()) << *zaliha;
        EXPECT_GE(*broj, 0);
    }
    // Each stock from its own key: a row of the power-up table pointing at another stock shows here.
    const std::pair<const std::string&, const char*> zalihe[] = {{stanje().profil.stanjeBomba, "stanjeBomba"},
        {stanje().profil.stanjeLed, "stanjeLed"}, {stanje().profil.stanjeZemljotres, "stanjeZemljotres"},
        {stanje().profil.stanjePomoc, "stanjePomoc"}};
    for (const auto& [zaliha, kljuc] : zalihe)
        EXPECT_EQ(zaliha, platform::BuildConfiguration::shared().encrypted(kljuc)) << kljuc;
    const std::string adresa = sifra.tryDecryptString(stanje().veza.bazaAdresaNOVA).value_or("");
    ASSERT_FALSE(adresa.empty());
    EXPECT_EQ(adresa.back(), '/');
    EXPECT_FALSE(sifra.tryDecryptString(stanje().veza.bazaKljuc).value_or("").empty());
}

}  // namespace
