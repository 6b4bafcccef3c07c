// The record of one round.
#include "single/ZapisRunde.h"

#include "core/Globals.h"

ZapisRunde ZapisRunde::Nova(int runda)
{
    ZapisRunde z;
    z.runda = runda;
    z.rijeci[0].rijec = Globals::rijec1;
    z.rijeci[1].rijec = Globals::rijec2;
    z.rijeci[2].rijec = Globals::rijec3;
    z.UzmiPuteve();
    return z;
}

void ZapisRunde::UzmiPuteve()
{
    rijeci[0].put = Globals::putRijeci1;
    rijeci[1].put = Globals::putRijeci2;
    rijeci[2].put = Globals::putRijeci3;
}

std::vector<int> ZapisRunde::Nenadjene() const
{
    std::vector<int> n;
    for (int i = 0; i < 3; ++i)
        if (rijeci[i].ja < 0)
            n.push_back(i);
    return n;
}
