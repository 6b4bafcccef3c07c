// Fade-in of a picture: opacity 0, 0.2, ... 1.0, one step every 0.02 s.
#include "single/Pomoc_Strelica.h"

#include "platform/Element.h"
#include "platform/Graphic.h"
#include "platform/LayoutBinder.h"

void Pomoc_Strelica::start()
{
    platform::LayoutBinder b(element());
    if (!objekat) b.self(objekat);
    if (b.failed()) return fail(b.message());
    startRoutine(Pojavi(), "Pojavi");
}

platform::Routine Pomoc_Strelica::Pojavi()
{
    boja = objekat->color().withAlpha(0);
    for (int korak = 0; korak <= 5; ++korak) {
        boja.a = korak * 0.2f;
        objekat->setColor(boja);
        // No wait follows the last step: six opacities need five pauses, 0.1 s in all.
        if (korak < 5)
            co_await platform::seconds(0.02);
    }
}
