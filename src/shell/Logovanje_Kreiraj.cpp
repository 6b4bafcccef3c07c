// The account-creation page.
#include "shell/Logovanje_Kreiraj.h"

#include "webapi/BazaOdgovori.h"
#include "webapi/Sesija.h"
#include "core/Stanje.h"
#include "core/Utf8.h"
#include "platform/Button.h"
#include "platform/DeviceId.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Hashcash.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Toggle.h"
#include "shell/Main_Menu.h"

namespace {

// Hashing per frame while a sign-up challenge is solved: a quarter of a 60 Hz frame.
constexpr std::chrono::microseconds radPoFrejmu{4000};

}  // namespace

void Logovanje_Kreiraj::awake()
{
    platform::LayoutBinder b(element());
    korisnik_.Vezi(b, "btnKorisnik", "korisnikTxt", "korisnikPodlogaTxt");
    sifra1_.Vezi(b, "btnSifra1", "sifra1Txt", "sifra1PodlogaTxt");
    sifra2_.Vezi(b, "btnSifra2", "sifra2Txt", "sifra2PodlogaTxt");
    b("btnKreiraj", btnKreiraj);
    b("btnIzadji", btnIzadji);
    b("btnKreirajTxt", btnKreirajTxt);
    b("btnIzadjiTxt", btnIzadjiTxt);
    b("porukaTxt", porukaTxt);
    b("poruka2Txt", poruka2Txt);
    b("autoLogKreiraj", autoLogKreiraj);
    b("autoLogKreirajTxt", autoLogKreirajTxt);
    b.fromScreen("objOsnovni", objOsnovni);
    b.fromScreen("objAvatar", objAvatar);
    b.fromScreen("tast", tastatura);
    b.fromScreen("tast", Tast_);
    if (b.failed()) return fail(b.message());
    korisnik_.dugme->setAction([this] { KorisnikClick(); });
    sifra1_.dugme->setAction([this] { Sifra1Click(); });
    sifra2_.dugme->setAction([this] { Sifra2Click(); });
    btnKreiraj->setAction([this] { KreirajNalog(); });
    btnIzadji->setAction([this] { Nazad(); });
}

void Logovanje_Kreiraj::onEnable()
{
    MainMenu = engine().root().get<Main_Menu>();
    Tast_->kreiraj = &unos;
    PoljeUnosa::Primarno(*btnKreiraj, *btnKreirajTxt, false);
    provjera_ = every(0.2, 0.2, [this] { ProvjeraBtnKreiraj(); });
    btnKreirajTxt->setText(Main_Menu::Prevod("Log.Kreiraj.Kreiraj"));
    btnIzadjiTxt->setText(Main_Menu::Prevod("Sve.Izadji"));
    korisnik_.podloga->setText(Main_Menu::Prevod("Log.Osnovni.KorisnikPodloga"));
    sifra1_.podloga->setText(Main_Menu::Prevod("Log.Osnovni.SifraPodloga"));
    sifra2_.podloga->setText(Main_Menu::Prevod("Log.Kreiraj.SifraPodloga2"));
    porukaTxt->setText(Main_Menu::Prevod("Log.Kreiraj.Poruka"));
    poruka2Txt->setText(Main_Menu::Prevod("Log.Kreiraj.Poruka2"));
    autoLogKreirajTxt->setText(Main_Menu::Prevod("Log.Osnovni.Automatsko"));
    autoLogKreiraj->setOn(true);

    // A name typed in the login window before asking for a new account is not typed again.
    if (unos.korisnik.empty() && !stanje().profil.igracIme.empty()) {
        unos.korisnik = stanje().profil.igracIme;
        korisnik_.tekst->setPlainText(unos.korisnik);  // a name shows as typed, whatever the keyboard hid last
    }
    PoljeUnosa::Osvjezi(polja_, tastatura->active());
}

bool Logovanje_Kreiraj::ImeSaSkrivenimZnakom()
{
    // Said on the panel while the name holds one, so the player sees why the name cannot be created.
    const bool skriven = utf8::hasHiddenCharacter(unos.korisnik);
    const std::string poruka = Main_Menu::Prevod(skriven ? "Log.Kreiraj.NevidljivaSlova" : "Log.Kreiraj.Poruka");
    if (porukaTxt->text() != poruka) porukaTxt->setText(poruka);
    return skriven;
}

void Logovanje_Kreiraj::ProvjeraBtnKreiraj()
{
    const bool ispravno = !unos.korisnik.empty() && !unos.sifra1.empty() && utf8::length(unos.korisnik) >= 3 &&
        utf8::length(unos.sifra1) >= 3 && unos.sifra1 == unos.sifra2 && !ImeSaSkrivenimZnakom();
    PoljeUnosa::Primarno(*btnKreiraj, *btnKreirajTxt, ispravno);
    PoljeUnosa::Osvjezi(polja_, tastatura->active());
}

void Logovanje_Kreiraj::KorisnikClick()
{
    // The name passes false and true as the last two flags, the passwords true and false, just as
    // on the login page.
    Tast_->Tastatura(korisnik_.tekst, unos.korisnik, Tast::NoviKorisnik, 12, false, true);
    PoljeUnosa::Oznaci(polja_, korisnik_);
}

void Logovanje_Kreiraj::Sifra1Click()
{
    Tast_->Tastatura(sifra1_.tekst, unos.sifra1, Tast::NovaSifra1, 12, true, false);
    PoljeUnosa::Oznaci(polja_, sifra1_);
}

void Logovanje_Kreiraj::Sifra2Click()
{
    // The repeat goes to a text of its own, so the check compares two separate entries.
    Tast_->Tastatura(sifra2_.tekst, unos.sifra2, Tast::NovaSifra2, 12, true, false);
    PoljeUnosa::Oznaci(polja_, sifra2_);
}

// Goes back to the login page within the same window. The typed texts in unos are not cleared
// here.
void Logovanje_Kreiraj::Nazad()
{
    cancelTimer(provjera_);
    Tast_->Zatvori();
    element().setActive(false);
    objOsnovni->setActive(true);
}

void Logovanje_Kreiraj::KreirajNalog()
{
    if (ImeSaSkrivenimZnakom()) return;
    if (MainMenu) MainMenu->startRoutine(ProvjeriDeviceID(), "ProvjeriDeviceID");
}

// Takes a translation key, not a text; a key without a translation gives an empty message.
void Logovanje_Kreiraj::Poruka(const char* kljuc)
{
    if (MainMenu) MainMenu->PrikaziPoruku(Main_Menu::Prevod(kljuc));
}

platform::Routine Logovanje_Kreiraj::ProvjeriDeviceID()
{
    const auto zahtjev = MainMenu->baza.posalji(MainMenu->baza.Adrese().provjeraDeviceID(platform::DeviceId::get()));
    co_await *zahtjev;
    const std::string odgovor = zahtjev->odgovor();
    if (odgovor == BazaOdgovori::Greska)
        Poruka(zahtjev->kljucGreske());
    else if (odgovor == BazaOdgovori::IMA)
        Poruka("Log.Kreiraj.NapravljenNalog");
    else if (odgovor == BazaOdgovori::NEMA)
        MainMenu->startRoutine(KreirajNoviNalog(), "KreirajNoviNalog");
}

platform::Routine Logovanje_Kreiraj::KreirajNoviNalog()
{
    // The backend's challenge, solved a slice of hashing per frame so the window never freezes. Without
    // one (an older backend), the sign-up goes without: the backend takes that while it asks no work.
    const auto izazovZahtjev = MainMenu->baza.posalji(MainMenu->baza.Adrese().getIzazov());
    co_await *izazovZahtjev;
    const std::string izazov = izazovZahtjev->odgovor();
    platform::Hashcash rad(izazov == BazaOdgovori::Greska ? std::string() : izazov);
    if (rad.valid()) {
        while (!rad.work(radPoFrejmu)) co_await platform::nextFrame();
    }
    const auto zahtjev = MainMenu->baza.posalji(MainMenu->baza.Adrese().addNewUser(unos.korisnik, unos.sifra1,
        platform::DeviceId::get(), rad.valid() ? izazov : std::string(), rad.nonce()));
    co_await *zahtjev;
    const std::string odgovor = zahtjev->odgovor();
    if (odgovor == BazaOdgovori::Greska) {
        Poruka(zahtjev->kljucGreske());
    } else if (odgovor == BazaOdgovori::ZAUZETO) {
        Poruka("Log.FB.ZauzetoIme");
    } else if (odgovor == BazaOdgovori::OK) {
        // The avatar goes out under the new account's session; without one the account is made but not
        // logged in (the player logs in from the login page).
        co_await MainMenu->baza.OtvoriSesiju(unos.korisnik, unos.sifra1, false);
        if (!Sesija::Aktivna()) {
            Poruka("MP.Greska.Greska");
            co_return;
        }
        stanje().profil.igracIme = unos.korisnik;
        stanje().profil.igracID = unos.korisnik;
        stanje().profil.igracSifra = unos.sifra1;
        // The login after the avatar stores the name and the ciphered password when this holds.
        stanje().profil.automatskoLogovanje = autoLogKreiraj->isOn();
        cancelTimer(provjera_);
        Tast_->Zatvori();
        element().setActive(false);
        objAvatar->setActive(true);
    }
}
