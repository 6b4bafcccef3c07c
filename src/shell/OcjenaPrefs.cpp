// The rating prompt's counters and answers.
#include "shell/OcjenaPrefs.h"

#include "core/Stanje.h"
#include "core/KljuceviPrefs.h"
#include "core/Konst.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/LinkOpener.h"
#include "platform/Preferences.h"

#include <stdexcept>
#include <string>

namespace K = KljuceviPrefs;

namespace {
platform::Preferences& Prefs() { return platform::Preferences::shared(); }
}  // namespace

void OcjenaPrefs::start()
{
    const struct {
        const char* dugme;
        void (OcjenaPrefs::*odgovor)();
    } dugmad[] = {{"sada", &OcjenaPrefs::OcijeniSada}, {"kasnije", &OcjenaPrefs::OcijeniKasnije},
        {"neprikazuj", &OcjenaPrefs::NeprikazujViseOcjenu}};
    for (const auto& d : dugmad) {
        platform::Element* e = element().find(d.dugme);
        platform::Button* b = e ? e->get<platform::Button>() : nullptr;
        if (!b) throw std::runtime_error("rating prompt \"" + element().name() + "\" lacks the button " + d.dugme);
        b->setAction([this, odgovor = d.odgovor] {
            (this->*odgovor)();
            element().setActive(false);
        });
    }
}

void OcjenaPrefs::Check()
{
    if (!Prefs().hasKey(K::ocjena_ocjenio)) {
        Prefs().setInt(K::ocjena_ocjenio, 0);
        Prefs().setInt(K::ocjena_brojIgara, 0);
        Prefs().save();
    }
    stanje().uredjaj.brojOdigranihPartija = Prefs().getInt(K::ocjena_brojIgara, 0);
}

void OcjenaPrefs::Dodaj()
{
    if (Prefs().getInt(K::ocjena_ocjenio, 0) != 0) return;
    ++stanje().uredjaj.brojOdigranihPartija;
    Prefs().setInt(K::ocjena_brojIgara, stanje().uredjaj.brojOdigranihPartija);
    Prefs().save();
}

bool OcjenaPrefs::VrijemeZaPoruku()
{
    if (stanje().uredjaj.brojOdigranihPartija <= Konst::brojacOcjene) return false;
    stanje().uredjaj.brojOdigranihPartija = 0;
    return true;
}

void OcjenaPrefs::OcijeniSada()
{
    Prefs().setInt(K::ocjena_ocjenio, 1);
    Prefs().setInt(K::ocjena_brojIgara, 0);
    Prefs().save();
    platform::LinkOpener::shared().open(Konst::updateIgreLink());
}

void OcjenaPrefs::OcijeniKasnije()
{
    Prefs().setInt(K::ocjena_brojIgara, 0);
    Prefs().save();
}

void OcjenaPrefs::NeprikazujViseOcjenu()
{
    Prefs().setInt(K::ocjena_ocjenio, 1);
    Prefs().setInt(K::ocjena_brojIgara, 0);
    Prefs().save();
}
