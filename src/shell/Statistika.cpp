// The statistics panel.
#include "shell/Statistika.h"

#include "core/Baneri.h"
#include "core/Globals.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Picture.h"

#include <algorithm>
#include <string>

void Statistika::awake()
{
    platform::LayoutBinder b(element());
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
    if (b.failed()) return fail(b.message());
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
    skalaXP->setScale({PopunjenostXP(Globals::ulogovanKaoGost, Globals::igracXP, Globals::igracXPSledeciNivo), 1});
    coinsTxt->setText(std::to_string(sifra.DecryptInt(Globals::coins)));
    levelTxt->setText(std::to_string(Globals::igracLevel));
    xpPoeniTxt->setText(std::to_string(Globals::igracXP) + " / " + std::to_string(Globals::igracXPSledeciNivo));
    bombeTxt->setText(std::to_string(sifra.DecryptInt(Globals::stanjeBomba)));
    ledTxt->setText(std::to_string(sifra.DecryptInt(Globals::stanjeLed)));
    zemljotresTxt->setText(std::to_string(sifra.DecryptInt(Globals::stanjeZemljotres)));
    pomocTxt->setText(std::to_string(sifra.DecryptInt(Globals::stanjePomoc)));
    igracTxt->setPlainText(Globals::igracIme);
    if (!Globals::igracSlika.empty()) igracSlika->setImage(Globals::igracSlika);
}

void Statistika::onDisable()
{
    Baneri::PrikaziMainMenu();
}

void Statistika::SlikaClick()
{
    if (Globals::ulogovanKaoGost) return;
    element().setActive(false);
    platform::Engine& e = engine();
    for (const char* ime : {"objOsnovni", "objKreiraj"})
        if (platform::Element* stranica = e.find(ime)) stranica->setActive(false);
    if (platform::Element* stranica = e.find("objAvatar")) stranica->setActive(true);
    if (platform::Element* prozor = e.find("logovanje")) prozor->setActive(true);
}
