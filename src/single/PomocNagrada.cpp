// Hint reward notice. The panel stays shown (invisible) until the next level hides it.
#include "single/PomocNagrada.h"

#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/Picture.h"

void PomocNagrada::awake()
{
    if (!slika)
        slika = element().getInChildren<platform::Picture>();
    if (!text)
        text = element().getInChildren<platform::Label>();
    if (!slika || !text) return fail("element \"" + element().name() + "\": no Picture and Label below it");
}

void PomocNagrada::onEnable()
{
    startRoutine(Animacija(), "Animacija");
}

void PomocNagrada::Providnost(float a)
{
    slika->setColor(slika->color().withAlpha(a));
    text->setColor(text->color().withAlpha(a));
}

platform::Routine PomocNagrada::Animacija()
{
    Providnost(0);
    for (int i = 1; i <= 20; ++i) {
        co_await platform::nextFrame();
        Providnost(i * 0.05f);
    }
    co_await platform::seconds(3);
    // Starts at 19 because step 20, full opacity, is already showing; i = 0 ends fully
    // transparent.
    for (int i = 19; i >= 0; --i) {
        co_await platform::nextFrame();
        Providnost(i * 0.05f);
    }
}
