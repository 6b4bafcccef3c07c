// The statistics panel.
#include "shell/Statistika.h"

#include "core/Baneri.h"
#include "core/Stanje.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Picture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void Statistika::awake()
{
    platform::LayoutBinder b(element(), element().name());
    b("stat_coins", coinsTxt);
    b("stat_level", levelTxt);
    b("stat_xp", xpPoeniTxt);
    b("stat_bombeTxt", bombeTxt);
    b("stat_ledTxt", ledTxt);
    b("stat_zemljotresTxt", zemljotresTxt);
    b("stat_pomocTxt", pomocTxt);
    b("stat_ime", igracTxt);
    b("stat_slika", igracSlika);
    b("stat_slika", slikaDugme);
    b("stat_skalaXP", skalaXP);
    if (b.failed()) throw std::runtime_error(b.message());
    slikaDugme->setAction([this] { SlikaClick(); });
}

float Statistika::PopunjenostXP(bool gost, int xp, int sledeci)
{
    if (gost || sledeci <= 0) return 1.0f;
    return std::clamp((xp * 100 / sledeci) / 100.0f, 0.0f, 1.0f);
}

void Statistika::onEnable()
{
    Baneri::SakrijMainMenu();
    skalaXP->setScale({PopunjenostXP(stanje().profil.ulogovanKaoGost, stanje().profil.igracXP, stanje().profil.igracXPSledeciNivo), 1});
    coinsTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.coins)));
    levelTxt->setText(std::to_string(stanje().profil.igracLevel));
    xpPoeniTxt->setText(std::to_string(stanje().profil.igracXP) + " / " + std::to_string(stanje().profil.igracXPSledeciNivo));
    bombeTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.stanjeBomba)));
    ledTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.stanjeLed)));
    zemljotresTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.stanjeZemljotres)));
    pomocTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.stanjePomoc)));
    igracTxt->setPlainText(stanje().profil.igracIme);
    if (!stanje().profil.igracSlika.empty()) igracSlika->setImage(stanje().profil.igracSlika);
}

void Statistika::onDisable()
{
    Baneri::PrikaziMainMenu();
}

void Statistika::SlikaClick()
{
    if (stanje().profil.ulogovanKaoGost) return;
    element().setActive(false);
    platform::Engine& e = engine();
    for (const char* ime : {"objOsnovni", "objKreiraj"})
        if (platform::Element* stranica = e.find(ime)) stranica->setActive(false);
    if (platform::Element* stranica = e.find("objAvatar")) stranica->setActive(true);
    if (platform::Element* prozor = e.find("logovanje")) prozor->setActive(true);
}
