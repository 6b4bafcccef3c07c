// The match core as the computer sees it.
#include "versus_cpu/PartijaMeca.h"

#include "core/Stanje.h"
#include "core/Utf8.h"
#include "online/Mec.h"

#include <string>

namespace {

const std::string& Rijec(int n)
{
    return n == 1 ? stanje().tabla.rijec1 : n == 2 ? stanje().tabla.rijec2
                                                   : stanje().tabla.rijec3;
}

}  // namespace

int PartijaMeca::PogodjenoJa() const
{
    return mec->pogodjenoJa;
}

float PartijaMeca::Vrijeme() const
{
    return mec->vrijeme;
}

void PartijaMeca::CpuPogodioRijec(int rijec)
{
    mec->SuparnikPogodio(rijec, static_cast<int>(utf8::length(Rijec(rijec))));
}

void PartijaMeca::CpuPogodioSve(int poeniVremena)
{
    mec->SuparnikZavrsio(poeniVremena);
}

void PartijaMeca::CpuIspalio(Smetnja smetnja)
{
    mec->PrimiNapad(smetnja);
}
