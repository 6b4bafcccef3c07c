// The main menu's invitations and notices.
#include "social/PrisustvoMeni.h"

#include "social/Drustvo.h"
#include "core/Stanje.h"
#include "hub/HubPoruke.h"
#include "hub/PozivZaIgruZapis.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "shell/Main_Menu.h"

void PrisustvoMeni::awake()
{
    Main_Menu* meni = Drustvo::GlavniMeni(*this);
    if (!meni) return;
    PrijemPrisustva& prijem = meni->Prisustvo();
    prijem.Na(std::string(HubPoruke::GmZ), [this](const PrijemPrisustva::Polja& p) { PrimiGmZ(p); });
    prijem.Na(std::string(HubPoruke::CnGmZ), [this](const PrijemPrisustva::Polja& p) { PrimiCnGmZ(p); });
    prijem.NaDP([this] { startRoutine(baza.SkiniZahtjeve(false), "SkiniZahtjeve"); }, engine().find("pozivZaPrijateljstvo"));
}

void PrisustvoMeni::PrimiGmZ(const std::vector<std::string>& polja)
{
    if (!PozivZaIgruZapis::Primi(polja)) return;
    stanje().mec.tipIgre = PozivZaIgruZapis::TipIgre();
    stanje().mec.tipIgreMP = 3;
    if (platform::Element* poziv = engine().find("pozivZaIgru")) {
        // A second invitation while the pop-up is open shows the newer inviter.
        poziv->setActive(false);
        poziv->setActive(true);
    }
}

void PrisustvoMeni::PrimiCnGmZ(const std::vector<std::string>& polja)
{
    if (!PozivZaIgruZapis::Povuci(polja)) return;
    stanje().drustvo.pozivZaIgru["Posiljalac"].clear();
    if (platform::Element* poziv = engine().find("pozivZaIgru")) poziv->setActive(false);
}
