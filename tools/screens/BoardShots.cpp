// Screenshots of the board screens' states at several screen sizes in all five languages, for looking at:
//   build/dev/bin/board_screenshots OUTPUT_DIR [WxH ...]
// The states are reached by traces on the tiles and, where the other side acts, by the calls its messages
// would make; the last state is the menu with the card shown after a game.
#include "Snimac.h"

#include "core/ImenaEkrana.h"
#include "core/KljuceviPrefs.h"
#include "online/Mec.h"
#include "online/OnlineEkrani.h"
#include "platform/HouseAds.h"
#include "platform/InterstitialAd.h"
#include "versus_cpu/MP_VersusCPU.h"

#include <cstdio>
#include <vector>

namespace {

struct PlocaSnimac : snimci::Snimac {
    using Snimac::Snimac;

    void Sve() override
    {
        PripremiBezPomoci();
        Ucitaj();
        // A pink bunny for the player, so that the match card shows whether avatars keep their colours.
        stanje().profil.igracIme = stanje().profil.igracID = "Marko";
        stanje().profil.igracSlika = "avatar_3";
        stanje().profil.igracLevel = 4;

        Ekran(ImenaEkrana::Single);
        Snimi("40_single");
        Prevuci({1, 2, 3});
        Snimi("41_single_promasaj");
        d.step(30);
        for (const std::vector<int>* put : {&stanje().tabla.putRijeci1, &stanje().tabla.putRijeci2, &stanje().tabla.putRijeci3})
            Prevuci(*put);
        d.stepSeconds(1.2);
        Snimi("42_single_nivo");

        MP_VersusCPU::Registruj(d.engine());
        MP_VersusCPU::Pripremi(3, 2);
        Ekran(ImenaEkrana::MPVersusCPU);
        Snimi("43_mec_cpu");
        // The computer finishes the round while the player is half-way through a word.
        d.press(Polje(stanje().tabla.putRijeci2[0]));
        d.dragTo(Polje(stanje().tabla.putRijeci2[1]));
        d.engine().root().getInChildren<Mec>()->SuparnikZavrsio(20);
        d.stepSeconds(1);
        Snimi("44_mec_izgubljena_runda");
        d.release();

        OnlineEkrani::RegistrujMPClassic(d.engine());
        stanje().mec.igracSuparnikIme = jezik_ == "SR" ? "Љубомирковић" : "Dugoimeigrac";
        stanje().mec.igracSuparnikLevel = "12";
        stanje().mec.igracSuparnikSlika = "avatar_10";
        Ekran(ImenaEkrana::MPClassic);
        Snimi("45_mec_cekanje");

        // Back on the menu after a game: the full-screen card, with the menu's banner made under it.
        Ekran(ImenaEkrana::GlavniMeni);
        platform::HouseAds* oglasi = platform::HouseAds::find(d.engine());
        if (!oglasi) return;
        auto kartica = oglasi->createInterstitial("house-interstitial").lock();
        kartica->load(oglasi->defaultRequest());
        d.step();
        kartica->show();
        d.stepSeconds(0.5);
        Snimi("46_kartica_posle_igre");
    }

    void Ekran(const char* ime)
    {
        if (auto s = d.load(ime); !s) std::fprintf(stderr, "%s: %s\n", ime, s.error().c_str());
        d.stepSeconds(0.5);
    }
    static std::string Polje(int k) { return "slovaCanvas/" + std::to_string(k); }
    void Prevuci(const std::vector<int>& put)
    {
        d.press(Polje(put.front()));
        for (std::size_t i = 1; i < put.size(); ++i) d.dragTo(Polje(put[i]));
        d.release();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return snimci::Pokreni<PlocaSnimac>(argc, argv, "board_screenshots",
        {{1080, 1920}, {1080, 2400}, {720, 1280}, {1920, 1080}});
}
