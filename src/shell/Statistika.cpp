// The statistics panel.
#include "shell/Statistika.h"

#include "core/Baneri.h"
#include "core/Pojacanja.h"
#include "core/Stanje.h"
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
    for (std::size_t i = 0; i < pojacanja.size(); ++i) b(std::string("stat_") + pojacanja[i].red + "Txt", zalihaTxt[i]);
    b("stat_ime", igracTxt);
    b("stat_slika", igracSlika);
    b("stat_slika", slikaDugme);
    b("stat_skalaXP", skalaXP);
    if (b.failed()) return fail(b.message());
    slikaDugme->setAction([this] { SlikaClick(); });
}

float Statistika::PopunjenostXP(bool gost, int xp, int sledeci)
{
    // This also keeps a zero threshold out of the division below.
    if (gost || sledeci <= 0) return 1.0f;
    // The integer division drops the fraction of a percent: 50 of 120 gives 5000 / 120 = 41, so
    // 0.41. With 150 of 120 the result 1.25 is cut to 1.
    return std::clamp((xp * 100 / sledeci) / 100.0f, 0.0f, 1.0f);
}

void Statistika::onEnable()
{
    Baneri::SakrijMainMenu();
    skalaXP->setScale({PopunjenostXP(stanje().profil.ulogovanKaoGost, stanje().profil.igracXP, stanje().profil.igracXPSledeciNivo), 1});
    coinsTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.coins)));
    levelTxt->setText(std::to_string(stanje().profil.igracLevel));
    xpPoeniTxt->setText(std::to_string(stanje().profil.igracXP) + " / " + std::to_string(stanje().profil.igracXPSledeciNivo));
    for (std::size_t i = 0; i < pojacanja.size(); ++i)
        zalihaTxt[i]->setText(std::to_string(sifra.DecryptInt(stanje().profil.*pojacanja[i].stanje)));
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
