// Drives the game's outbox from the frame loop.
#include "webapi/OutboxPogon.h"

#include "platform/Element.h"
#include "platform/Engine.h"

OutboxPogon& OutboxPogon::Osiguraj(platform::Engine& engine, Outbox::Cekanja cekanja)
{
    Outbox::Zajednicki().PostaviCekanja(cekanja);
    if (OutboxPogon* postojeci = engine.survivors().getInChildren<OutboxPogon>()) return *postojeci;
    return engine.survivors().addChild(imeKomponente).add<OutboxPogon>();
}

void OutboxPogon::update() { Outbox::Zajednicki().Korak(engine().time().realTime()); }
