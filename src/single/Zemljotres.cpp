// Earthquake effect.
#include "single/Zemljotres.h"

#include "core/Stanje.h"
#include "platform/Element.h"
#include "platform/Random.h"
#include "single/PracenjePrsta.h"
#include "sound/Zvuk.h"

#include <string>

void Zemljotres::awake()
{
    for (int k = 0; k < 25; ++k) {
        if (!kocke[k]) {
            if (!Nadji(pozicija, kPozicija)) return;
            kocke[k] = pozicija->child(std::to_string(k + 1));
        }
        if (!kocke[k]) return fail("the earthquake: the board has no tile " + std::to_string(k + 1));
        xOrg[k] = kocke[k]->position().x;
        yOrg[k] = kocke[k]->position().y;
    }
}

void Zemljotres::Ocisti()
{
    for (int k = 0; k < 25; ++k)
        kocke[k]->setPosition({xOrg[k], yOrg[k]});
}

// 40 jolts two frames apart, about 80 frames. Each offset is taken from the resting position, so
// the tiles never drift more than 4 units per axis.
platform::Routine Zemljotres::Protresi()
{
    platform::Random& r = platform::Random::shared();
    for (int i = 0; i < 40; ++i) {
        for (int k = 0; k < 25; ++k)
            kocke[k]->setPosition({xOrg[k] + r.rangeFloat(-4, 4), yOrg[k] + r.rangeFloat(-4, 4)});
        co_await platform::frames(2);
    }
}

platform::Routine Zemljotres::Efekat()
{
    co_await Protresi();
    PracenjePrsta::PrikaziTablu(util.IzmjesajSlova(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3));
    co_await Protresi();
    Zvuk::Stop(efekat::zemljotres);
    Ocisti();
    Zavrsi();
}
