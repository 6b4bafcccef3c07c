// End to end: a registered player logs in on the real main menu against the real hub and backend; the demo
// player goes from the menu through the mode picker's versus-computer panel into a Fun match against
// strength 5, plays it to the end with attacks both ways, presses the end button and is back on the menu;
// the rewards are in the game and on the backend.
#include "MeniFixture.h"
#include "Serveri.h"

#include "webapi/BazaUrl.h"
#include "support/SesijaNaServeru.h"
#include "core/KljuceviPrefs.h"
#include "core/ZasticeneVrijednosti.h"
#include "online/Mec.h"
#include "platform/BlockingHttpClient.h"
#include "platform/Button.h"
#include "versus_cpu/AutoIgracCPU.h"
#include "versus_cpu/MP_VersusCPU.h"

namespace meni {
namespace {

class DemoNaServeru : public MeniNaServerima {
protected:
    void SetUp() override
    {
        MeniNaServerima::SetUp();
        MP_VersusCPU::Registruj(d.engine());
    }
};

TEST_F(DemoNaServeru, AFunMatchAgainstStrength5FromTheMenuBackToItWithTheRewardsSavedOnTheBackend)
{
    const BazaUrl adrese = BazaUrl::IzStanja(ZasticeneVrijednosti{});
    ASSERT_EQ(platform::BlockingHttpClient::get(adrese.addNewUser("Slon", "abc", "uredjaj-1")).body, "OK");
    // An account that has played before: 100 coins, two of each power-up, level 3 (written as Slon).
    const ZasticeneVrijednosti zasticene;
    const BazaUrl slon = sesijatest::SaSesijom(zasticene.DecryptString(stanje().veza.bazaAdresaNOVA), zasticene.DecryptString(stanje().veza.bazaKljuc),
        "Slon", "abc", "uredjaj-1");
    ASSERT_EQ(platform::BlockingHttpClient::get(slon.addDataNovi("Slon", {100, 2, 2, 2, 2, 3, 0})).body, "OK");
    Ucitaj();
    stanje().profil.igracIme = stanje().profil.igracID = "Slon";
    stanje().profil.igracSifra = "abc";
    d.tap("loginBtn");
    ASSERT_TRUE(Cekaj([&] { return d.element("objOsnovni/btnUloguj").get<platform::Button>()->usable(); }));
    d.tap("objOsnovni/btnUloguj");
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan; }));
    const int xpPrije = stanje().profil.igracXP;
    // The picker keeps the last choice of the run: Classic against strength 2 here, so the match is Fun
    // against 5 only if the demo player turned both toggles.
    stanje().mec.tipIgre = 1;
    stanje().mec.LevelCPU = 2;

    AutoIgracCPU& igrac = AutoIgracCPU::Pokreni(d.engine(), 5, 5);
    int napadiRacunara = 0;
    const auto gotov = [&] {
        if (d.engine().screenName() == ImenaEkrana::MPVersusCPU) {
            Mec* m = d.engine().root().getInChildren<Mec>();
            if (m && m->igraSpremna) {
                const CpuLogika& c = static_cast<MP_VersusCPU&>(m->protivnik()).cpu;
                napadiRacunara = std::max(napadiRacunara, 15 - c.CPU_brojBombi - c.CPU_brojLed - c.CPU_brojZemljotres);
            }
        }
        // The computer's attacks are left to chance (one in five a tick, none while the player's ice or
        // earthquake holds it), so up to three matches are played until it has attacked.
        return igrac.mecevi() >= 1 && (napadiRacunara > 0 || igrac.mecevi() >= 3) &&
            d.engine().screenName() == ImenaEkrana::GlavniMeni;
    };
    ASSERT_TRUE(Cekaj(gotov, std::chrono::seconds(240))) << "matches to the end and back on the main menu";
    EXPECT_GT(igrac.napadi(), 0) << "the player attacked";
    EXPECT_GT(napadiRacunara, 0) << "the computer attacked";
    EXPECT_GT(stanje().profil.igracXP, xpPrije) << "experience of the match";
    EXPECT_TRUE(stanje().profil.ulogovan);

    // What the game holds now is what the backend holds, once the last save has arrived.
    const platform::ValueEncryptor& sifra = platform::ValueEncryptor::build();
    const std::string ocekivano = std::to_string(sifra.DecryptInt(stanje().profil.coins)) + "|" +
        std::to_string(sifra.DecryptInt(stanje().profil.stanjeBomba)) + "|" + std::to_string(sifra.DecryptInt(stanje().profil.stanjeLed)) +
        "|" + std::to_string(sifra.DecryptInt(stanje().profil.stanjeZemljotres)) + "|" +
        std::to_string(sifra.DecryptInt(stanje().profil.stanjePomoc)) + "|" + std::to_string(stanje().profil.igracLevel) + "|" +
        std::to_string(stanje().profil.igracXP) + "|";
    std::string naServeru;
    EXPECT_TRUE(Cekaj([&] {
        naServeru = platform::BlockingHttpClient::get(adrese.getDataNovi("Slon", "abc")).body;
        return naServeru.starts_with(ocekivano);
    })) << naServeru
        << " on the backend, " << ocekivano << " in the game";
}

}  // namespace
}  // namespace meni
