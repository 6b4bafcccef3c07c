// The login page.
#include "shell/Logovanje.h"

#include "core/Stanje.h"
#include "localization/Tast.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Toggle.h"
#include "shell/Main_Menu.h"

namespace {
std::string Prevod(const char* kljuc) { return Main_Menu::Prevod(kljuc); }
}  // namespace

void Logovanje::awake()
{
    platform::LayoutBinder b(element());
    b("osnovniEkran", osnovniEkran);
    korisnik_.Vezi(b, "btnKorisnik", "korisnikTxt", "korisnikPodlogaTxt");
    sifra_.Vezi(b, "btnSifra", "sifraTxt", "sifraPodlogaTxt");
    b("btnUloguj", btnUloguj);
    b("btnKreiraj", btnKreiraj);
    b("btnIzadji", btnIzadji);
    b("autoLogButt", autoLogButt);
    b("prikSifruButt", prikSifruButt);
    b("sakrijSifruTxt", sakrijSifruTxt);
    b("automatskoLogovanjeTxt", automatskoLogovanjeTxt);
    b("btnUlogujTxt", btnUlogujTxt);
    b("btnKreirajTxt", btnKreirajTxt);
    b("btnIzadjiTxt", btnIzadjiTxt);
    b.fromScreen("logovanje", objLogovanje);
    b.fromScreen("objKreiraj", objKreiraj);
    b.fromScreen("tast", tastatura);
    b.fromScreen("tast", Tast_);
    if (b.failed()) return fail(b.message());
    korisnik_.dugme->setAction([this] { KorisnikClick(); });
    sifra_.dugme->setAction([this] { SifraClick(); });
    btnUloguj->setAction([this] { UlogujSe(); });
    btnKreiraj->setAction([this] { KreirajNovi(); });
    btnIzadji->setAction([this] {
        Tast_->Zatvori();
        objLogovanje->setActive(false);
    });
    prikSifruButt->addListener([this](bool) { SakrijSifruClick(); });
    autoLogButt->addListener([this](bool) { AutomatskoLogovanjeClick(); });
}

// Prepares the page for showing: it takes the captions from the current translation, reloads both
// fields and starts the check timer that UlogujSe and KreirajNovi cancel.
void Logovanje::onEnable()
{
    MainMenu = engine().root().get<Main_Menu>();
    osnovniEkran->setActive(true);
    // The button starts switched off; the first run of ProvjeraBtnUloguj decides whether it may be
    // pressed.
    PoljeUnosa::Primarno(*btnUloguj, *btnUlogujTxt, false);
    UcitajPrefs();
    provjera_ = every(0.2, 0.1, [this] { ProvjeraBtnUloguj(); });
    sakrijSifruTxt->setText(Prevod("Log.Osnovni.SakrijSifru"));
    automatskoLogovanjeTxt->setText(Prevod("Log.Osnovni.Automatsko"));
    btnUlogujTxt->setText(Prevod("Log.Osnovni.UlogujSe"));
    btnKreirajTxt->setText(Prevod("Log.Osnovni.Kreiraj"));
    btnIzadjiTxt->setText(Prevod("Sve.Izadji"));
    korisnik_.podloga->setText(Prevod("Log.Osnovni.KorisnikPodloga"));
    sifra_.podloga->setText(Prevod("Log.Osnovni.SifraPodloga"));
    PoljeUnosa::Osvjezi(polja_, tastatura->active());
}

void Logovanje::UcitajPrefs()
{
    Tast_->skrivenaSlova = false;
    Tast_->IspisiText(korisnik_.tekst, stanje().profil.igracIme);
    stanje().profil.sakrijSifru = true;
    prikSifruButt->setOn(true);
    autoLogButt->setOn(stanje().profil.automatskoLogovanje);
    SakrijSifruClick();
}

void Logovanje::SakrijSifruClick()
{
    stanje().profil.sakrijSifru = prikSifruButt->isOn();
    const bool skrivena = Tast_->skrivenaSlova;
    Tast_->skrivenaSlova = true;
    Tast_->IspisiText(sifra_.tekst, stanje().profil.igracSifra);
    Tast_->skrivenaSlova = skrivena;
}

void Logovanje::AutomatskoLogovanjeClick() { stanje().profil.automatskoLogovanje = autoLogButt->isOn(); }

void Logovanje::ProvjeraBtnUloguj()
{
    // Both lengths must reach 3: a name of 3 with a password of 2 keeps the button off.
    const bool ispravno = korisnik_.Duzina() >= 3 && sifra_.Duzina() >= 3;
    PoljeUnosa::Primarno(*btnUloguj, *btnUlogujTxt, ispravno);
    // The create caption is strong yellow while logging in is impossible and pales once the log-in
    // button takes over as the main choice.
    btnKreirajTxt->setColor(ispravno ? PoljeUnosa::blijedoZuta : PoljeUnosa::zuta);
    PoljeUnosa::Osvjezi(polja_, tastatura->active());
}

void Logovanje::KorisnikClick()
{
    Tast_->Tastatura(korisnik_.tekst, stanje().profil.igracIme, Tast::ImeIgraca, 12, false, true);
    PoljeUnosa::Oznaci(polja_, korisnik_);
}

void Logovanje::SifraClick()
{
    Tast_->Tastatura(sifra_.tekst, stanje().profil.igracSifra, Tast::SifraIgraca, 12, true, false);
    PoljeUnosa::Oznaci(polja_, sifra_);
}

void Logovanje::UlogujSe()
{
    cancelTimer(provjera_);
    // Hidden in addition to the window, which is why onEnable switches it on again.
    osnovniEkran->setActive(false);
    Tast_->Zatvori();
    objLogovanje->setActive(false);
    if (MainMenu) MainMenu->PovezivanjeNaServere();
}

// Swaps pages inside the login window, so unlike UlogujSe it leaves objLogovanje active.
void Logovanje::KreirajNovi()
{
    cancelTimer(provjera_);
    Tast_->Zatvori();
    element().setActive(false);
    objKreiraj->setActive(true);
}
