// The avatar page.
#include "shell/Logovanje_Avatar.h"

#include "webapi/BazaOdgovori.h"
#include "core/Stanje.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Picture.h"
#include "shell/AvatariHolder.h"
#include "shell/Main_Menu.h"

void Logovanje_Avatar::awake()
{
    platform::LayoutBinder b(element());
    b("slike", slike);
    b("parent", parent);
    b("porukaIzaberiSliku", porukaIzaberiSliku);
    b.fromScreen("logovanje", objLogovanje);
    b.fromScreen("objOsnovni", objOsnovni);
    if (b.failed()) return fail(b.message());
    slike->setActive(false);
    // Once per page object, when it is first shown.
    Main = engine().root().get<Main_Menu>();
    AvatariHolder_ = AvatariHolder::instance ? AvatariHolder::instance : engine().findComponent<AvatariHolder>(AvatariHolder::imeObjekta);
    if (!AvatariHolder_) return;
    for (int broj = 1; broj < static_cast<int>(AvatariHolder_->AvatariSlike.size()); ++broj)
        KreirajAvatara(broj, AvatariHolder_->AvatariSlike[broj]);
}

void Logovanje_Avatar::onEnable() { porukaIzaberiSliku->setText(Main_Menu::Prevod("Logovanje.Avatari.Text")); }

void Logovanje_Avatar::KreirajAvatara(int broj, const std::string& slika)
{
    platform::Element& kopija = slike->copyTo(*parent);
    kopija.setName("avatar" + std::to_string(broj));
    const int mjesto = napravljeno_++;
    // Number 0 gets no button, so a list of 12 pictures gives 11 buttons and (12 - 2) / 5 + 1 = 3
    // rows.
    const int redova = (static_cast<int>(AvatariHolder_->AvatariSlike.size()) - 2) / uRedu + 1;
    // Centres the grid on the parent. With 3 rows, place 0 lies at (-180, 90) and place 10, the
    // first of the last row, at (-180, -90).
    kopija.setPosition({(mjesto % uRedu - (uRedu - 1) / 2.0f) * razmak, ((redova - 1) / 2.0f - mjesto / uRedu) * razmak});
    if (platform::Element* slikaEl = kopija.find("Image"))
        if (auto* p = slikaEl->get<platform::Picture>()) p->setImage(slika);
    if (auto* dugme = kopija.get<platform::Button>()) dugme->setAction([this, broj] { AvatarClick(broj); });
    // The template was switched off in awake, so the copy is switched on once it is complete.
    kopija.setActive(true);
}

void Logovanje_Avatar::AvatarClick(int broj)
{
    if (Main) Main->startRoutine(UbaciSlikuUBazu(broj), "UbaciSlikuUBazu");
}

void Logovanje_Avatar::Zatvori()
{
    objLogovanje->setActive(false);
    // The login page is made active again so that the window next opens on it.
    objOsnovni->setActive(true);
    element().setActive(false);
}

platform::Routine Logovanje_Avatar::UbaciSlikuUBazu(int broj)
{
    const auto zahtjev = Main->baza.UbaciSliku(broj);
    co_await *zahtjev;
    const std::string odgovor = zahtjev->odgovor();
    if (odgovor == BazaOdgovori::Greska) {
        Main->PrikaziPoruku(greskaBaze);
        Zatvori();
    } else if (odgovor == BazaOdgovori::OK) {
        Zatvori();
        stanje().profil.igracSlikaNova = broj;
        Main->PovezivanjeNaServere();
    }
}
