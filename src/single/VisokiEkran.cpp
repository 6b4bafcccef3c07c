// Centres a shrunk board in the height between the word rows and the bottom row.
#include "single/VisokiEkran.h"

#include <algorithm>

#include "base/Verify.h"
#include "platform/Element.h"

namespace {

// The lowest and highest canvas y of an element's rectangle.
std::pair<float, float> visina(const platform::Element& e)
{
    const platform::Affine w = e.worldTransform();
    const float a = w.apply(e.localRect().min).y, b = w.apply(e.localRect().max()).y;
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

void VisokiEkran::SrediTablu(const Dijelovi& d)
{
    VERIFY(d.iznad && d.tabla && !d.ispod.empty(), "SrediTablu needs the panel above, the board and the row below");
    if (d.tabla->scale().y >= 1.0f)
        return;
    float donji = visina(*d.ispod.front()).second;
    for (const platform::Element* e : d.ispod)
        donji = std::max(donji, visina(*e).second);
    const float gornji = visina(*d.iznad).first;
    const auto [dno, vrh] = visina(*d.tabla);
    const float pomak = ((gornji - vrh) - (dno - donji)) / 2;
    for (platform::Element* e : d.preko) {
        VERIFY(e->parent() == d.tabla->parent(), "a panel over the board shares its parent");
        e->setPosition({e->position().x, e->position().y + pomak});
    }
    d.tabla->setPosition({d.tabla->position().x, d.tabla->position().y + pomak});
}
