// The life of a power-up effect on the board.
#include "single/EfekatNaTabli.h"

#include "platform/Element.h"
#include "platform/Engine.h"

#include <string>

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

bool EfekatNaTabli::Nadji(platform::Element*& polje, const char* ime)
{
    if (!polje) polje = engine().find(ime);
    if (!polje) fail(std::string("a power-up effect: the screen has no element \"") + ime + "\"");
    return polje != nullptr;
}
