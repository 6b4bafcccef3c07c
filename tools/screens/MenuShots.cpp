// Screenshots of the main menu's states at several screen sizes in all five languages, for looking at:
//   build/test/tools/screens/menu_screenshots OUTPUT_DIR [WxH ...]
// Every state is reached as a player reaches it (taps on the elements), with the servers' answers set
// into the shared state where a state needs a login.
#include "Snimac.h"

#include "core/Konst.h"
#include "platform/Toggle.h"
#include "platform/ValueEncryptor.h"

#include <cstdio>
#include <vector>

namespace {

struct MeniSnimac : snimci::Snimac {
    using Snimac::Snimac;

    void Sve() override
    {
        SetUp();
        Ucitaj();
        Snimi("01_jezici");
        d.tap(std::string("btn") + jezik_);
        d.tap("pomocPocetak/dugme");
        Snimi("02_meni");
        d.tap("loginGostBtn");
        Kucaj("tastatura", jezik_ == "SR" ? "ЉУБА" : jezik_ == "NJ" ? "GRÜß"
                                                                    : "SLON");
        Snimi("03_gost_tastatura");
        d.tap("tastatura/brisanje");
        d.element("tastatura").setActive(false);
        d.tap("loginBtn");
        d.tap("objOsnovni/btnKorisnik");
        const bool cirilica = jezik_ == "SR";
        Kucaj("tast", cirilica ? "МАРКO" : "MARKO");
        d.tap("objOsnovni/btnSifra");
        Kucaj("tast", cirilica ? "АБЦ" : "ABC");
        d.step(20);
        Snimi("04_prijava");
        if (jezik_ == "FR") {
            d.tap("tast/dodatnaSlova");
            Snimi("04b_francuska_slova");
        }
        d.tap("tast/zatvori");
        d.tap("objOsnovni/btnKreiraj");
        d.step(20);
        Snimi("05_kreiraj");
        d.element("objKreiraj").setActive(false);
        d.element("objAvatar").setActive(true);
        Snimi("06_avatar");
        d.element("logovanje").setActive(false);
        // A registered player at level 4 with 350 XP, as the backend's login answer sets it.
        const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
        stanje().profil.igracIme = stanje().profil.igracID = "Marko";
        stanje().profil.coins = e.EncryptInt(1250);
        stanje().profil.stanjeBomba = e.EncryptInt(3);
        stanje().profil.stanjeLed = e.EncryptInt(0);
        stanje().profil.stanjeZemljotres = e.EncryptInt(2);
        stanje().profil.stanjePomoc = e.EncryptInt(5);
        stanje().profil.igracLevel = 4;
        stanje().profil.igracXP = 3500;
        stanje().profil.igracXPSledeciNivo = 7600;
        stanje().profil.igracSlika = "avatar_7";
        stanje().profil.ulogovanBaza = stanje().veza.povezanSever = true;
        d.stepSeconds(0.3);
        Snimi("07_meni_ulogovan");  // with the rewarded-video offer, which the login brings
        d.tap("RewardedOglasDugme");
        d.stepSeconds(2);
        Snimi("07b_video");
        while (!aktivan("RewardedOglasNagrada") && aktivan("HouseAds/RewardedVideo")) d.stepSeconds(1);
        Snimi("07c_nagrada");
        d.tap("nagradaOK");
        d.tap("slikaBtn");
        Snimi("08_statistika");
        d.tap("statIzadji");
        d.element("ocijeniIgru").setActive(true);
        Snimi("09_ocjena");
        d.element("ocijeniIgru").setActive(false);
        d.element("update").setActive(true);
        Snimi("10_update");
        d.element("update").setActive(false);
        d.back();
        Snimi("11_izlazak");
        d.tap("izlazakNe");
        m().PrikaziPoruku(stanje().tabla.prevod.at("Log.FB.ZauzetoIme"));
        Snimi("12_poruka");
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return snimci::Pokreni<MeniSnimac>(argc, argv, "menu_screenshots", {{1080, 1920}, {1080, 2160}, {720, 1280}});
}
