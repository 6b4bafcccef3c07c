// The life of a power-up effect on the board.
#include "single/EfekatNaTabli.h"

#include "base/Verify.h"
#include "platform/Element.h"
#include "platform/Engine.h"

void EfekatNaTabli::onEnable()
{
    startRoutine(Efekat(), "Efekat");
}

void EfekatNaTabli::onDisable()
{
    Ocisti();
}

void EfekatNaTabli::Zavrsi()
{
    element().setActive(false);
}

platform::Element* EfekatNaTabli::Nadji(platform::Element* postavljeno, const char* ime)
{
    platform::Element* e = postavljeno ? postavljeno : engine().find(ime);
    VERIFY(e, "a power-up panel refers to an element its screen lacks");
    return e;
}
