// The friend-request badge.
#include "social/ZnackaZahtjeva.h"

#include "core/Stanje.h"
#include "platform/Element.h"
#include "platform/Label.h"

#include <string>

void ZnackaZahtjeva::awake()
{
    znacka_ = element().find(element().name() + kZnacka);
    if (znacka_) broj_ = znacka_->getInChildren<platform::Label>();
}

void ZnackaZahtjeva::onEnable()
{
    prikazano_ = static_cast<std::size_t>(-1);
    Osvjezi();
}

void ZnackaZahtjeva::update() { Osvjezi(); }

void ZnackaZahtjeva::Osvjezi()
{
    if (!znacka_) return;
    const std::size_t broj = stanje().profil.ulogovanKaoGost ? 0 : stanje().drustvo.zahtjevi.size();
    if (broj == prikazano_) return;
    prikazano_ = broj;
    znacka_->setActive(broj > 0);
    // Two digits fit the badge.
    if (broj_ && broj > 0) broj_->setText(broj > 99 ? "99+" : std::to_string(broj));
}
