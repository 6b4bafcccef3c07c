// Points badge: 15 growth steps then 15 fading steps, two frames each (about 60 frames), then gone.
#include "core/Poeni.h"

#include "platform/Element.h"
#include "platform/Picture.h"
#include "base/Verify.h"

void Poeni::onEnable()
{
    VERIFY(poen >= 4 && poen <= 9, "a word scores 4 to 9 points");
    slika = element().get<platform::Picture>();
    VERIFY(slika, "the points badge needs a picture on its element");
    slika->setImage(poenPlus[poen - 4]);
    if (canvas) {
        element().moveTo(*canvas);
    }
    element().setPosition({x, y});
    startRoutine(Animacija());
}

void Poeni::onDisable()
{
    // Hidden (by itself at the end, or with its screen): the badge is done for good.
    element().destroy();
}

platform::Routine Poeni::Animacija()
{
    for (int i = 0; i <= 28; i += 2) {
        element().setSize({static_cast<float>(i + 20), static_cast<float>(i + 20)});
        co_await platform::frames(2);
    }
    for (int i = 0; i <= 28; i += 2) {
        element().setSize({static_cast<float>(i + 50), static_cast<float>(i + 50)});
        platform::Color boja = slika->color();
        boja.a -= 0.05f;
        slika->setColor(boja);
        co_await platform::frames(2);
    }
    element().setActive(false);
}
