// libFuzzer target: the match message handler of "MP_Classic" with the engine stepped headless. Each input
// is a run of payloads, one per line, applied one frame apart to a match of either side, half of the time
// in a running round and half of the time in the round start (so boards and their paths are read too);
// the screen is loaded anew every few hundred inputs and whenever a payload ended the match or left the
// screen.
#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "online/Mec.h"
#include "online/MrezniProtivnik.h"
#include "online/OnlineEkrani.h"
#include "platform/BuildConfiguration.h"
#include "platform/ValueEncryptor.h"
#include "single/SingleEkrani.h"
#include "support/TestDriver.h"
#include "support/ShippedConfiguration.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Mec1 {
    platform::TestDriver d{platform::TestDriver::Options{.assets = TESSARION_ASSETS_DIR}};
    int ulazi = 0;

    Mec1()
    {
        auto konfiguracija = testsupport::shippedConfiguration(TESSARION_ASSETS_DIR);
        if (!konfiguracija)
            std::abort();
        platform::BuildConfiguration::install(std::move(*konfiguracija));
        OnlineEkrani::RegistrujMPClassic(d.engine());
        d.engine().screens().add(ImenaEkrana::GlavniMeni, {});  // where the match's end leads
        const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
        stanje().tabla.jezik = "EN";
        stanje().profil.igracID = "ana1";
        // The corpus speaks as this opponent: payloads of any other id are dropped unread.
        stanje().mec.igracSuparnikID = "boris2";
        stanje().mec.tipIgre = 2;
        stanje().profil.stanjeBomba = stanje().profil.stanjeLed = stanje().profil.stanjeZemljotres = stanje().profil.stanjePomoc = e.EncryptInt(1);
        stanje().profil.coins = e.EncryptInt(0);
    }

    Mec* m() { return d.engine().root().getInChildren<Mec>(); }

    Mec& Spreman()
    {
        Mec* mec = m();
        if (!mec || mec->mecGotov || ulazi % 300 == 0) {
            stanje().mec.igracStrana = ulazi % 2 == 0;
            if (!d.load(ImenaEkrana::MPClassic).ok())
                std::abort();
            d.step();
            mec = m();
            if (ulazi % 4 < 2)
                mec->PocniRundu();
        }
        ++ulazi;
        return *mec;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Mec1 s;
    Mec& mec = s.Spreman();
    auto& protivnik = static_cast<MrezniProtivnik&>(mec.protivnik());
    std::string_view ulaz(reinterpret_cast<const char*>(data), size);
    for (int linija = 0; !ulaz.empty() && linija < 64; ++linija) {
        const std::size_t kraj = ulaz.find('\n');
        protivnik.Primi(ulaz.substr(0, kraj));
        ulaz = kraj == std::string_view::npos ? std::string_view{} : ulaz.substr(kraj + 1);
        s.d.step();
        Mec* sada = s.m();
        if (!sada || sada != &mec)
            break;
        // What a hostile peer can never reach: more than three wins, a negative score, a clock past 61 s.
        if (sada->pobjedaSuparnik > 3 || sada->poeniSuparnik < 0 || sada->vrijeme > 61)
            std::abort();
        // The third dropped claim ends the match, so no more are ever counted.
        if (protivnik.provjera().odbijeni().size() > ProvjeraPogodaka::granica)
            std::abort();
    }
    return 0;
}
