// Text fields of the login window.
#include "shell/PoljeUnosa.h"

#include "core/Utf8.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Picture.h"

// Keeps the look of the login fields in step with their text and the keyboard. Vezi must run
// first, since the other methods use the bound pointers directly; it binds one name twice, for the
// button and the picture on the same element.
void PoljeUnosa::Vezi(platform::LayoutBinder& b, const char* imeDugmeta, const char* imeTeksta, const char* imePodloge)
{
    b(imeDugmeta, dugme);
    b(imeDugmeta, slika);
    b(std::string(imeDugmeta) + "/" + imeTeksta, tekst);
    b(std::string(imeDugmeta) + "/" + imePodloge, podloga);
}

std::size_t PoljeUnosa::Duzina() const { return utf8::length(tekst->plainText()); }

void PoljeUnosa::Osvjezi(std::span<PoljeUnosa> polja, bool tastaturaOtvorena)
{
    for (PoljeUnosa& p : polja) {
        p.podloga->element().setActive(p.tekst->text().empty());
        // With the keyboard open, the tint set by Oznaci is left as it is.
        if (!tastaturaOtvorena) p.slika->setColor(bijela);
    }
}

void PoljeUnosa::Oznaci(std::span<PoljeUnosa> polja, const PoljeUnosa& otvoreno)
{
    // Fields are compared by address, so `otvoreno` must be an element of `polja` itself; a copy
    // would leave every field white.
    for (PoljeUnosa& p : polja)
        p.slika->setColor(&p == &otvoreno ? svijetloZuta : bijela);
}

void PoljeUnosa::Primarno(platform::Button& dugme, platform::Label& natpis, bool omoguceno)
{
    dugme.setUsable(omoguceno);
    if (auto* slika = dugme.element().get<platform::Picture>()) slika->setColor(omoguceno ? bijela : tintaOnemogucenog);
    natpis.setColor(omoguceno ? zuta : siva);
}
