// Hint effect.
#include "single/Pomoc.h"

#include "core/DugmeClass.h"
#include "core/Stanje.h"
#include "platform/Engine.h"
#include "platform/LayoutBinder.h"

#include <cmath>

void Pomoc::awake()
{
    platform::LayoutBinder b(element());
    if (!pomocPrefb) b.fromScreen(kPomocPrefb, pomocPrefb);
    if (b.failed()) return fail(b.message());
    if (!canvas)
        canvas = &element();
}

void Pomoc::onEnable()
{
    startRoutine(Crtaj(), "Crtaj");
}

void Pomoc::onDisable()
{
    Ukloni();
}

void Pomoc::Ukloni()
{
    for (int i = 0; i < brojac; ++i)
        linije[i]->destroy();
    linije.fill(nullptr);
    brojac = 0;
}

const std::vector<int>& Pomoc::IzaberiPut()
{
    if (!stanje().tabla.rijec1Pog)
        return stanje().tabla.putRijeci1;
    if (!stanje().tabla.rijec2Pog)
        return stanje().tabla.putRijeci2;
    if (!stanje().tabla.rijec3Pog)
        return stanje().tabla.putRijeci3;
    return stanje().tabla.putRijeci1;
}

void Pomoc::NacrtajLiniju(platform::Element& slika, float pocX, float pocY, float krajX, float krajY)
{
    const platform::Vec2 v{krajX - pocX, krajY - pocY};
    slika.setSize({v.length() - 5, 30});
    slika.setPivot({0, 0.5f});
    slika.setPosition({pocX, pocY});
    // atan2 gives radians, turned into degrees here. From (0, 0) to (100, 100) the length is about
    // 141.4, so the picture is 136.4 long and turned by 45.
    slika.setRotation(std::atan2(v.y, v.x) * 180.0f / 3.14159265358979f);
}

void Pomoc::Providnost(float a)
{
    for (int i = 0; i < brojac; ++i)
        linije[i]->setAlpha(a);
}

platform::Routine Pomoc::Crtaj()
{
    Ukloni();
    // A copy: an earthquake during the hint may replace the paths.
    const std::vector<int> put = IzaberiPut();
    for (std::size_t i = 0; i + 1 < put.size() && brojac < static_cast<int>(linije.size()); ++i) {
        const DugmeClass& a = stanje().tabla.dugme[put[i]];
        const DugmeClass& b = stanje().tabla.dugme[put[i + 1]];
        platform::Element& linija = pomocPrefb->copyTo(*canvas);
        NacrtajLiniju(linija, a.x, a.y, b.x, b.y);
        linija.setActive(true);
        linije[brojac++] = &linija;
        co_await platform::seconds(0.4);
    }

    for (int treptaj = 0; treptaj < 6; ++treptaj) {
        float a = 0.2f;
        Providnost(a);
        while (a + 0.1f < 1.01f) {
            co_await platform::seconds(0.05);
            a += 0.1f;
            Providnost(a);
        }
        co_await platform::seconds(0.5);
        a = 1.0f;
        Providnost(a);
        while (a - 0.1f > 0.19f) {
            co_await platform::seconds(0.05);
            a -= 0.1f;
            Providnost(a);
        }
    }
    element().setActive(false);
}
