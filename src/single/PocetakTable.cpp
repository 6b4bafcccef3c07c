// The board screens' shared start.
#include "single/PocetakTable.h"

#include "core/Stanje.h"
#include "core/Igra.h"
#include "core/Poeni.h"
#include "localization/Jezik.h"
#include "platform/Controller.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "single/IgraVeze.h"
#include "single/PregledMeca.h"
#include "sound/Zvuk.h"

#include <string>

void PocetakTable::Pocni(const Ekran& ekran)
{
    IgraVeze& veze = ekran.veze;
    veze.Pocni({.vlasnik = &ekran.vlasnik, .pozivZaIgruEkran = ekran.pozivZaIgruEkran, .pozivZaPrijateljstvo = ekran.pozivZaPrijateljstvo});
    Jezik::PostaviAkoNema(ekran.vlasnik.engine().resources());
    if (stanje().profil.ulogovan && !stanje().profil.ulogovanKaoGost)
        ekran.pregledMeca.prijavi = [&veze](const std::string& rijec, RazlogPrijave razlog) { veze.PrijaviRijec(rijec, razlog); };
    ekran.igra.Zvuk.Play = &Zvuk::Play;
    ekran.igra.Zvuk.Stop = &Zvuk::Stop;
    if (auto* bedz = ekran.animiraniPoeni.get<Poeni>())
        for (int k = 0; k < 6; ++k)
            bedz->poenPlus[k] = "poeni_" + std::to_string(k + 4);
}
