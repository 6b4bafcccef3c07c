// Ice effect.
#include "single/Led.h"

#include "core/DugmeClass.h"
#include "core/Stanje.h"
#include "platform/Element.h"
#include "sound/Zvuk.h"

void Led::awake()
{
    if (!Nadji(smrznuto, kSmrznuto)) return;
    Nadji(pozicija, kPozicija);
}

void Led::Ocisti()
{
    for (platform::Element*& e : ledeneSlike) {
        if (e)
            e->destroy();
        e = nullptr;
    }
}

void Led::Providnost(float a)
{
    // No null test here, so Zaledi must fill all 25 slots before its first call.
    for (int k = 1; k <= 25; ++k)
        ledeneSlike[k]->setAlpha(a);
}

platform::Routine Led::Efekat()
{
    Ocisti();
    for (int k = 1; k <= 25; ++k) {
        platform::Element& kopija = smrznuto->copyTo(*pozicija);
        kopija.setPosition({stanje().tabla.dugme[k].x, stanje().tabla.dugme[k].y});
        kopija.setActive(true);
        ledeneSlike[k] = &kopija;
    }

    float a = 0;
    Providnost(a);
    while (a + 0.02f < 0.8f) {
        co_await platform::seconds(0.02);
        a += 0.02f;
        Providnost(a);
    }
    Providnost(0.8f);

    co_await platform::seconds(10);

    Zvuk::Play(efekat::led);
    a = 0.8f;
    while (a - 0.02f > 0) {
        co_await platform::seconds(0.02);
        a -= 0.02f;
        Providnost(a);
    }
    Providnost(0);
    Zavrsi();
}
