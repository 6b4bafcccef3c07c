// Bomb effect.
#include "single/Bomba.h"

#include "core/DugmeClass.h"
#include "core/Stanje.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/Random.h"
#include "base/Verify.h"

#include <cstdio>

namespace {

// An element without a Picture is left unchanged.
void Providnost(platform::Element& e, float a)
{
    if (auto* slika = e.get<platform::Picture>())
        slika->setColor(slika->color().withAlpha(a));
}

}  // namespace

void Bomba::awake()
{
    if (!Nadji(pozicija, kPozicija) || !Nadji(krater, kKrater) || !Nadji(bombaAnim, kBombaAnim)) return;
    if (slicice.empty()) {
        char ime[32];
        for (int i = 0; i < 12; ++i) {
            std::snprintf(ime, sizeof ime, "eksplozija_%02d", i);
            slicice.emplace_back(ime);
        }
    }
    VERIFY(slicice.size() >= 12, "the explosion needs 12 frames");
}

void Bomba::Ocisti()
{
    bombaAnim->setActive(false);
}

platform::Routine Bomba::Efekat()
{
    const int t = platform::Random::shared().range(1, 25);  // 1 ... 24: tile 25 is never hit
    pogodjenoPolje_ = t;
    DugmeClass& d = stanje().tabla.dugme[t];
    d.bomba = true;

    for (platform::Element* e : {krater, bombaAnim}) {
        if (e->parent() != pozicija)
            e->moveTo(*pozicija);
        else
            e->setSiblingIndex(static_cast<int>(pozicija->children().size()));
        e->setPosition({d.x, d.y});
        e->setActive(true);
    }
    Providnost(*krater, 0);
    auto* eksplozija = bombaAnim->get<platform::Picture>();
    VERIFY(eksplozija, "the explosion element needs a Picture");

    float a = 0;
    for (int i = 0; i < 12; ++i) {
        eksplozija->setImage(slicice[i]);
        a += 0.08f;
        Providnost(*krater, a);
        co_await platform::seconds(0.08);
    }
    if (d.objText)
        d.objText->setText("");
    Providnost(*krater, 1);
    Zavrsi();
}
