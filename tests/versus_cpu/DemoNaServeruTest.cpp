// End to end: the demo player starts from the main menu, plays a whole Fun match against strength 5 on
// the real screen (real outside calls), comes back to the main menu, and a registered player's rewards
// are saved on the real tessarion-backend.
#include "backend/BazaUrl.h"
#include "core/Globals.h"
#include "core/ImenaEkrana.h"
#include "core/ZasticeneVrijednosti.h"
#include "online/Mec.h"
#include "online/MecFixture.h"
#include "platform/BlockingHttpClient.h"
#include "platform/ValueEncryptor.h"
#include "servers/backend/BackendProcess.h"
#include "servers/backend/TempDir.h"
#include "single/SingleEkrani.h"
#include "support/TestDriver.h"
#include "versus_cpu/AutoIgracCPU.h"
#include "versus_cpu/MP_VersusCPU.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using tessarion::backend::test::BackendProcess;
using tessarion::backend::test::TempDir;

TEST(DemoNaServeru, AFunMatchAgainstStrength5FromTheMenuBackToItWithTheRewardsSavedOnTheBackend)
{
    InstalirajKonfiguraciju();
    PostaviIgrace();
    Globals::igracID = Globals::igracIme = "Slon";
    platform::Random::shared().seed(99);

    TempDir dir;
    const std::string kljuc = "kljuc-za-probu";
    std::ofstream(dir.file("key")) << kljuc;
    BackendProcess server(dir.file("db.sqlite"), dir.file("key"));
    const platform::ValueEncryptor& sifra = platform::ValueEncryptor::build();
    Globals::bazaAdresaNOVA = sifra.EncryptString("http://127.0.0.1:" + std::to_string(server.port()) + "/");
    Globals::bazaKljuc = sifra.EncryptString(kljuc);
    const BazaUrl adrese = BazaUrl::IzGlobals(ZasticeneVrijednosti{});
    ASSERT_EQ(platform::BlockingHttpClient::get(adrese.addNewUser("Slon", "lozinka", "uredjaj-1")).body, "OK");

    platform::TestDriver d;
    MP_VersusCPU::Registruj(d.engine());
    SingleEkrani::RegistrujPrivremeniMeni(d.engine());
    ASSERT_TRUE(d.load(ImenaEkrana::GlavniMeni).ok());
    AutoIgracCPU& igrac = AutoIgracCPU::Pokreni(d.engine(), 5, 5);

    int napadiRacunara = 0;
    bool gotov = false;
    for (int okvir = 0; okvir < 60 * 900 && !gotov; ++okvir) {
        d.step();
        if (d.engine().screenName() == ImenaEkrana::MPVersusCPU) {
            Mec* m = d.engine().root().getInChildren<Mec>();
            if (m && m->igraSpremna) {
                const CpuLogika& c = static_cast<MP_VersusCPU&>(m->protivnik()).cpu;
                napadiRacunara = std::max(napadiRacunara, 15 - c.CPU_brojBombi - c.CPU_brojLed - c.CPU_brojZemljotres);
            }
        }
        gotov = igrac.mecevi() == 1 && d.engine().screenName() == ImenaEkrana::GlavniMeni;
    }
    ASSERT_TRUE(gotov) << "one match played to the end and back on the main menu";
    EXPECT_GT(igrac.napadi(), 0);
    EXPECT_GT(napadiRacunara, 0);
    EXPECT_GT(Globals::igracXP, 0);

    // What the game holds now is what the backend holds, once the last save has arrived.
    const std::string ocekivano = std::to_string(sifra.DecryptInt(Globals::coins)) + "|" +
        std::to_string(sifra.DecryptInt(Globals::stanjeBomba)) + "|" + std::to_string(sifra.DecryptInt(Globals::stanjeLed)) +
        "|" + std::to_string(sifra.DecryptInt(Globals::stanjeZemljotres)) + "|" +
        std::to_string(sifra.DecryptInt(Globals::stanjePomoc)) + "|" + std::to_string(Globals::igracLevel) + "|" +
        std::to_string(Globals::igracXP) + "|0";
    std::string naServeru;
    const auto rok = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < rok) {
        d.step();
        naServeru = platform::BlockingHttpClient::get(adrese.getDataNovi("Slon", "lozinka")).body;
        if (naServeru == ocekivano)
            break;
    }
    EXPECT_EQ(naServeru, ocekivano);
}

}  // namespace
