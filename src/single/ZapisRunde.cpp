// The record of one round.
#include "single/ZapisRunde.h"

#include "core/Stanje.h"

ZapisRunde ZapisRunde::Nova(int runda)
{
    ZapisRunde z;
    z.runda = runda;
    z.rijeci[0].rijec = stanje().tabla.rijec1;
    z.rijeci[1].rijec = stanje().tabla.rijec2;
    z.rijeci[2].rijec = stanje().tabla.rijec3;
    z.UzmiPuteve();
    return z;
}

void ZapisRunde::UzmiPuteve()
{
    rijeci[0].put = stanje().tabla.putRijeci1;
    rijeci[1].put = stanje().tabla.putRijeci2;
    rijeci[2].put = stanje().tabla.putRijeci3;
}

std::vector<int> ZapisRunde::Nenadjene() const
{
    std::vector<int> n;
    for (int i = 0; i < 3; ++i)
        if (rijeci[i].ja < 0)
            n.push_back(i);
    return n;
}
