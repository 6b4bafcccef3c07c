// The language picker.
#include "localization/IzborJezika.h"

#include "core/Baneri.h"
#include "core/Stanje.h"
#include "core/KljuceviPrefs.h"
#include "localization/Jezik.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/LayoutBinder.h"
#include "platform/Preferences.h"

#include <string>

void IzborJezika::start()
{
    const struct {
        const char* dugme;
        void (IzborJezika::*klik)();
    } dugmad[] = {{"btnEN", &IzborJezika::EngleskiClick}, {"btnNJ", &IzborJezika::NjemackiClick},
        {"btnFR", &IzborJezika::FrancuskiClick}, {"btnSR", &IzborJezika::SrpskiClick},
        {"btnHR", &IzborJezika::HrvatskiClick}};
    platform::LayoutBinder b(element());
    platform::Button* nadjena[std::size(dugmad)] = {};
    for (std::size_t i = 0; i < std::size(dugmad); ++i) b(dugmad[i].dugme, nadjena[i]);
    if (b.failed()) return fail(b.message());
    for (std::size_t i = 0; i < std::size(dugmad); ++i)
        nadjena[i]->setAction([this, klik = dugmad[i].klik] { (this->*klik)(); });
}

void IzborJezika::onEnable()
{
    Baneri::SakrijMainMenu();
}

void IzborJezika::EngleskiClick() { Izaberi("EN"); }
void IzborJezika::NjemackiClick() { Izaberi("NJ"); }
void IzborJezika::FrancuskiClick() { Izaberi("FR"); }
void IzborJezika::SrpskiClick() { Izaberi("SR"); }
void IzborJezika::HrvatskiClick() { Izaberi("HR"); }

void IzborJezika::Izaberi(std::string_view kod)
{
    stanje().tabla.jezik = std::string(kod);
    platform::Preferences& prefs = platform::Preferences::shared();
    prefs.setString(KljuceviPrefs::jezik, stanje().tabla.jezik);
    prefs.save();
    Jezik::PostaviJezik(engine().resources());
    element().setActive(false);
    Baneri::PrikaziMainMenu();
    if (zatvoren) zatvoren();
}
