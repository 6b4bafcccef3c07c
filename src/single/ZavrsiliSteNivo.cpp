// Level-complete banner.
#include "single/ZavrsiliSteNivo.h"

#include "core/Stanje.h"
#include "platform/Element.h"
#include "platform/Picture.h"
#include "platform/LayoutBinder.h"

void ZavrsiliSteNivo::awake()
{
    platform::LayoutBinder b(element());
    if (!slika) b.self(slika);
    if (b.failed()) return fail(b.message());
}

void ZavrsiliSteNivo::onEnable()
{
    startRoutine(Animacija(), "Animacija");
}

platform::Routine ZavrsiliSteNivo::Animacija()
{
    stanje().tabla.animZavrsiliNivo = false;
    const std::string& jezik = stanje().tabla.jezik;
    if (jezik == "EN")
        slika->setImage(sprZavrsiliNivo_EN);
    else if (jezik == "NJ")
        slika->setImage(sprZavrsiliNivo_NJ);
    else if (jezik == "FR")
        slika->setImage(sprZavrsiliNivo_FR);
    else if (jezik == "HR")
        slika->setImage(sprZavrsiliNivo_HR);
    else if (jezik == "SR")
        slika->setImage(sprZavrsiliNivo_SR);
    element().setSize({40, 20});
    platform::Color boja = slika->color().withAlpha(0);
    slika->setColor(boja);

    // Entrance: 20 frames, growing in steps of two frames to 360 x 180.
    for (int i = 0; i < 20; ++i) {
        boja.a += 0.05f;
        slika->setColor(boja);
        element().setSize({static_cast<float>((i / 2) * 40), static_cast<float>((i / 2) * 20)});
        co_await platform::nextFrame();
    }
    boja.a = 1;
    slika->setColor(boja);

    co_await platform::seconds(2);
    stanje().tabla.animZavrsiliNivo = true;
    while (stanje().tabla.animZavrsiliNivo)
        co_await platform::seconds(0.05);

    for (int i = 0; i < 20; ++i) {
        boja.a -= 0.05f;
        slika->setColor(boja);
        co_await platform::nextFrame();
    }
    slika->setColor(boja.withAlpha(0));
}
