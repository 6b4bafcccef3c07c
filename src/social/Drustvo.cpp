// Helpers of the social panels.
#include "social/Drustvo.h"

#include "core/Baneri.h"
#include "core/Stanje.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "shell/AvatariHolder.h"
#include "shell/Main_Menu.h"
#include "sound/Zvuk.h"

#include <charconv>

namespace Drustvo {

std::string Prevod(const char* kljuc)
{
    auto it = stanje().tabla.prevod.find(kljuc);
    return it == stanje().tabla.prevod.end() ? std::string() : it->second;
}

void Prevedi(platform::Label* label, const char* kljuc)
{
    if (label) label->setText(Prevod(kljuc));
}

void Klik(platform::Button* dugme, std::function<void()> akcija)
{
    dugme->setAction([akcija = std::move(akcija)] {
        Zvuk::Play(efekat::tipka);
        akcija();
    });
}

void SakrijBaner()
{
    Baneri::SakrijMainMenu();
}

void PrikaziBaner()
{
    Baneri::PrikaziMainMenu();
}

platform::Label* PrviLabel(platform::Element& e) { return e.getInChildren<platform::Label>(); }

Main_Menu* GlavniMeni(const platform::Component& c)
{
    platform::Element* e = &c.element();
    while (e->parent()) e = e->parent();
    return e->get<Main_Menu>();
}

}  // namespace Drustvo
