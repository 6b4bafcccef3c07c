// A match screen loaded in the headless driver with an opponent played by the test: the scripted opponent
// shows each round's board at once and records every call of the match core, so that a scenario can
// answer for the other player.
#pragma once

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "online/Mec.h"
#include "online/OnlineEkrani.h"
#include "online/Protivnik.h"
#include "online/ZavrsiliSteNivoMP.h"
#include "platform/Audio.h"
#include "platform/BuildConfiguration.h"
#include "platform/Random.h"
#include "platform/ValueEncryptor.h"
#include "single/SingleEkrani.h"
#include "single/SingleFixture.h"
#include "support/TestDriver.h"
#include "support/ShippedConfiguration.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SkriptaProtivnik : Protivnik {
    struct Zapis {
        int runde = 0;
        std::vector<std::pair<int, int>> pogoci;
        std::vector<int> zavrsio, isteklo, nastavci;
        std::vector<Smetnja> napadi;
        int gotoveRunde = 0;
        std::vector<bool> mecevi;
        int izlasci = 0, zatvaranja = 0;
        // The round begins as soon as the board is shown.
        bool odmahPocni = true;
        Mec* mec = nullptr;
    };
    explicit SkriptaProtivnik(Zapis& z) : zapis(z) {}
    void Pocni(Mec& m) override { zapis.mec = &m; }
    void NovaRunda() override
    {
        ++zapis.runde;
        if (!zapis.mec->NapraviTablu())
            return;
        zapis.mec->UbaciSlovaUMrezu();
        if (zapis.odmahPocni)
            zapis.mec->PocniRundu();
    }
    void JaPogodio(int rijec, int poeni) override { zapis.pogoci.emplace_back(rijec, poeni); }
    void JaZavrsio(int bonus) override { zapis.zavrsio.push_back(bonus); }
    void MojeVrijemeIsteklo(int n) override { zapis.isteklo.push_back(n); }
    void Napad(Smetnja s) override { zapis.napadi.push_back(s); }
    void RundaGotova() override { ++zapis.gotoveRunde; }
    void MecGotov(bool pobijedio) override { zapis.mecevi.push_back(pobijedio); }
    void Izlazak() override { ++zapis.izlasci; }
    void Zatvori() override { ++zapis.zatvaranja; }
    void Pauza() override {}
    void Nastavak(int sekundi) override
    {
        zapis.nastavci.push_back(sekundi);
        zapis.mec->vrijemeAktivno = !zapis.mec->vrijemeVecZaustavljeno;
    }
    Nagrada NagradaPobjede() const override { return ZavrsiliSteNivoMP::NagradaMP(); }
    Zapis& zapis;
};

// The shared state as a login and the matchmaking screen leave them, from a fresh start: a registered player
// "Ana" (level 3) against "Boris", a fun match, two of each power-up, 100 coins, the effects on.
inline void PostaviIgrace()
{
    const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
    stanje().reset();
    stanje().Pokretanje();
    stanje().tabla.jezik = "EN";
    stanje().profil.igracID = "ana1";
    stanje().profil.igracIme = "Ana";
    stanje().profil.igracLevel = 3;
    stanje().profil.igracXPSledeciNivo = 3400;
    stanje().mec.igracSuparnikID = "boris2";
    stanje().mec.igracSuparnikIme = "Boris";
    stanje().mec.igracSuparnikLevel = "4";
    stanje().mec.tipIgre = 2;
    stanje().profil.ulogovan = true;
    stanje().profil.stanjeBomba = stanje().profil.stanjeLed = stanje().profil.stanjeZemljotres = stanje().profil.stanjePomoc = e.EncryptInt(2);
    stanje().profil.coins = e.EncryptInt(100);
    stanje().uredjaj.zvukEfekti = 1;
}

// The build configuration with the hub at 127.0.0.1:port, as --hub sets it.
inline void InstalirajHub(unsigned short port)
{
    const base::Status installed = testsupport::installShippedConfiguration(port);
    ASSERT_TRUE(installed) << installed.error();
}

// The match screen on a stepped engine; `ekran` makes its controller (the scripted opponent by default).
class MecEkran : public ::testing::Test {
protected:
    explicit MecEkran(platform::TestDriver::Options o = {}) : d(o) {}

    void SetUp() override
    {
        InstalirajKonfiguraciju();
        platform::Random::shared().seed(4321);
        PostaviIgrace();
        OnlineEkrani::RegistrujKomponente(d.engine());
        d.engine().screens().add(ImenaEkrana::GlavniMeni, {});  // where the match's end leads
        d.engine().screens().add(ImenaEkrana::MPClassic, {.layout = Mec::kLayout, .build = {}, .controller = [this] {
                                                              return std::make_unique<Mec>(NapraviProtivnika(), NapraviVeze());
                                                          }});
    }

    virtual std::unique_ptr<Protivnik> NapraviProtivnika() { return std::make_unique<SkriptaProtivnik>(protivnik); }
    // The outside calls of the screen: recorded by default; none gives the game's own.
    virtual std::unique_ptr<IgraVeze> NapraviVeze() { return std::make_unique<ZabiljezeneVeze>(veze); }

    void Ucitaj()
    {
        auto s = d.load(ImenaEkrana::MPClassic);
        ASSERT_TRUE(s.ok()) << s.error();
        d.step();
        platform::Audio::shared().clearEvents();
    }

    Mec& m() { return *d.engine().root().getInChildren<Mec>(); }
    bool NaEkranu() { return d.engine().screenName() == ImenaEkrana::MPClassic; }
    static std::string Polje(int k) { return "slovaCanvas/" + std::to_string(k); }
    static const std::vector<int>& PutRijeci(int n)
    {
        return n == 1 ? stanje().tabla.putRijeci1 : n == 2 ? stanje().tabla.putRijeci2
                                                           : stanje().tabla.putRijeci3;
    }
    static int Duzina(int n) { return static_cast<int>(PutRijeci(n).size()); }

    // Traces word n over its tiles; `prijePodizanja` runs just before the finger is lifted.
    void Nadji(int n, const std::function<void()>& prijePodizanja = {})
    {
        const std::vector<int> put = PutRijeci(n);
        d.press(Polje(put.front()));
        for (std::size_t i = 1; i < put.size(); ++i)
            d.dragTo(Polje(put[i]));
        if (prijePodizanja)
            prijePodizanja();
        d.release();
    }

    // Steps frames until `uslov` holds; false after `sekundi` of game time.
    bool Cekaj(const std::function<bool()>& uslov, double sekundi)
    {
        const int okviri = static_cast<int>(sekundi * 60) + 1;
        for (int i = 0; i < okviri; ++i) {
            if (uslov())
                return true;
            d.step();
        }
        return uslov();
    }

    static int Desifruj(const std::string& t) { return platform::ValueEncryptor::build().DecryptInt(t); }

    SkriptaProtivnik::Zapis protivnik;
    ZabiljezeneVeze::Zapis veze;
    platform::TestDriver d;
};
