// A "Single" screen loaded in the headless driver, with recorded outside calls and helpers that trace
// real tile positions.
#pragma once

#include "core/ImenaEkrana.h"
#include "core/Stanje.h"
#include "platform/Audio.h"
#include "platform/BuildConfiguration.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/ValueEncryptor.h"
#include "single/IgraVeze.h"
#include "single/PregledRunde.h"
#include "single/Single.h"
#include "single/SingleEkrani.h"
#include "support/TestDriver.h"
#include "support/ShippedConfiguration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Records what the screen asked of the backend, the rating counter, the advertisement and the hub.
struct ZabiljezeneVeze : IgraVeze {
    struct Zapis {
        std::vector<std::pair<TabelaPoena, int>> poeni;
        int partije = 0;
        int spremanja = 0;
        int oglasUcitaj = 0;
        int oglasPrikazi = 0;
        bool oglasSpreman = false;
        int prijem = 0;
        int odrzavanje = 0;
        int povezivanja = 0;
        bool povezivanjeUspijeva = false;
        int zatvaranja = 0;
        std::vector<std::pair<std::string, RazlogPrijave>> prijaveRijeci;
        std::vector<std::string> prijave;
    };
    explicit ZabiljezeneVeze(Zapis& z) : zapis(z) {}
    void Pocni(const Ekran&) override {}
    void PosaljiPoene(TabelaPoena tabela, int pobjeda) override { zapis.poeni.emplace_back(tabela, pobjeda); }
    void PosaljiData() override { ++zapis.spremanja; }
    void PrijaviRijec(const std::string& rijec, RazlogPrijave razlog) override { zapis.prijaveRijeci.emplace_back(rijec, razlog); }
    void PrijaviVaranje(const std::string& razlog) override { zapis.prijave.push_back(razlog); }
    void DodajOdigranuPartiju() override { ++zapis.partije; }
    void UnistiBanerGlavnogMenija() override {}
    void UnistiBanerMultiplayera() override {}
    void UcitajOglas() override { ++zapis.oglasUcitaj; }
    bool OglasUcitan() const override { return zapis.oglasSpreman; }
    void PrikaziOglas() override { ++zapis.oglasPrikazi; }
    void ReceiveDataServer1() override { ++zapis.prijem; }
    void OdrzavajVezu() override { ++zapis.odrzavanje; }
    bool PonovoPovezi() override
    {
        ++zapis.povezivanja;
        return zapis.povezivanjeUspijeva;
    }
    void ZatvoriVezu() override { ++zapis.zatvaranja; }
    Zapis& zapis;
};

// The shipped build configuration, with the hub at 127.0.0.1:hubPort when one is given.
inline void InstalirajIsporucenuKonfiguraciju(int hubPort = 0)
{
    const base::Status installed = testsupport::installShippedConfiguration(static_cast<unsigned short>(hubPort));
    ASSERT_TRUE(installed) << installed.error();
}

inline void InstalirajKonfiguraciju()
{
    if (!platform::BuildConfiguration::installed())
        InstalirajIsporucenuKonfiguraciju();
}

class SingleEkran : public ::testing::Test {
protected:
    explicit SingleEkran(platform::TestDriver::Options o = {}) : d(o) {}

    void SetUp() override
    {
        InstalirajKonfiguraciju();
        platform::Random::shared().seed(1234);
        // A new run: the shared state at its start values, then an English player with the effects on.
        stanje().reset();
        stanje().Pokretanje();
        stanje().tabla.jezik = "EN";
        stanje().uredjaj.zvukEfekti = 1;
        SingleEkrani::RegistrujSingle(d.engine());
        d.engine().screens().add(ImenaEkrana::GlavniMeni, {});  // where the game-over button leads
        d.engine().screens().add(ImenaEkrana::Single,
            {.layout = ImenaEkrana::Single, .build = {}, .controller = [this] {
                 return std::make_unique<Single>(std::make_unique<ZabiljezeneVeze>(zapis));
             }});
    }

    void Ucitaj()
    {
        auto s = d.load(ImenaEkrana::Single);
        ASSERT_TRUE(s.ok()) << s.error();
        d.step();
        platform::Audio::shared().clearEvents();
    }

    Single& s() { return *d.engine().root().getInChildren<Single>(); }
    static std::string Polje(int k) { return "slovaCanvas/" + std::to_string(k); }

    // Presses the first tile, drags over the rest in order and lifts the finger.
    void Prevuci(const std::vector<int>& put)
    {
        d.press(Polje(put.front()));
        for (std::size_t i = 1; i < put.size(); ++i)
            d.dragTo(Polje(put[i]));
        d.release();
    }

    // Steps frames until `uslov` holds; fails after `sekundi` of game time.
    template <class F>
    bool Cekaj(F uslov, double sekundi)
    {
        const int okviri = static_cast<int>(sekundi * 60) + 1;
        for (int i = 0; i < okviri; ++i) {
            if (uslov())
                return true;
            d.step();
        }
        return uslov();
    }

    // Finds the three words of the current level and waits for the next level to start.
    void ZavrsiNivo()
    {
        const int nivo = s().nivo;
        Prevuci(stanje().tabla.putRijeci1);
        Prevuci(stanje().tabla.putRijeci2);
        Prevuci(stanje().tabla.putRijeci3);
        ASSERT_TRUE(s().nivoZavrsen);
        ASSERT_TRUE(Cekaj([&] { return s().nivo == nivo + 1 && s().vrijemeAktivno; }, 20)) << "level " << nivo;
    }

    // How often the effect's sound source was started since the screen loaded.
    static int Pusteno(const std::string& izvor)
    {
        const auto& e = platform::Audio::shared().events();
        return static_cast<int>(std::count_if(e.begin(), e.end(), [&](const platform::AudioEvent& a) {
            return a.kind == platform::AudioEvent::Kind::SourcePlay && a.name == izvor;
        }));
    }

    ZabiljezeneVeze::Zapis zapis;
    platform::TestDriver d;
};
