// Centring the shown buttons of a row.
#include "shell/RedDugmadi.h"

#include "platform/Element.h"

namespace RedDugmadi {

void Centriraj(std::initializer_list<platform::Element*> red, float razmak)
{
    float sirina = 0;
    int broj = 0;
    for (const platform::Element* e : red)
        if (e->active()) {
            sirina += e->size().x * e->scale().x;
            ++broj;
        }
    if (broj == 0) return;
    float x = -(sirina + razmak * static_cast<float>(broj - 1)) / 2;
    for (platform::Element* e : red) {
        if (!e->active()) continue;
        const float w = e->size().x * e->scale().x;
        e->setPosition({x + w * e->pivot().x, e->position().y});
        x += w + razmak;
    }
}

}  // namespace RedDugmadi
