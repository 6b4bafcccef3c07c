// The rating prompt's counters and answers.
#include "shell/OcjenaPrefs.h"

#include "core/Stanje.h"
#include "core/KljuceviPrefs.h"
#include "core/Konst.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/LayoutBinder.h"
#include "platform/LinkOpener.h"
#include "platform/Preferences.h"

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
    platform::LayoutBinder b(element());
    platform::Button* nadjena[std::size(dugmad)] = {};
    for (std::size_t i = 0; i < std::size(dugmad); ++i) b(dugmad[i].dugme, nadjena[i]);
    if (b.failed()) return fail(b.message());
    for (std::size_t i = 0; i < std::size(dugmad); ++i)
        nadjena[i]->setAction([this, odgovor = dugmad[i].odgovor] {
            (this->*odgovor)();
            element().setActive(false);
        });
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
    // ocjena_ocjenio is left alone, so Dodaj goes on counting after this answer.
    Prefs().setInt(K::ocjena_brojIgara, 0);
    Prefs().save();
}

void OcjenaPrefs::NeprikazujViseOcjenu()
{
    Prefs().setInt(K::ocjena_ocjenio, 1);
    Prefs().setInt(K::ocjena_brojIgara, 0);
    Prefs().save();
}
