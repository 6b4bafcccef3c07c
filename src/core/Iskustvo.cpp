// Experience thresholds and the level-up check.
#include "core/Iskustvo.h"

#include "core/Stanje.h"

namespace {
// Gives the experience needed to leave a level and applies at most one level-up per check to the
// player fields in Globals. ProvjeriXP compares with the stored Globals::igracXPSledeciNivo and
// does not recompute it, so OdrediXP must run again whenever igracLevel is set elsewhere.
constexpr int kNajviseNivo = 20;
}

std::optional<int> Iskustvo::XPZaNivo(int nivo)
{
    if (nivo < 1) {
        return std::nullopt;
    }
    if (nivo >= kNajviseNivo) {
        return 0;
    }
    if (nivo == 1) {
        return 1000;
    }
    // Steps from level 2 on: 2000, 2200, 2400, ... added to 1000.
    int prag = 1000;
    for (int n = 2; n <= nivo; ++n) {
        // For level 3 the loop runs twice: 1000 + 2000 + 2200 = 5200.
        prag += 2000 + 200 * (n - 2);
    }
    return prag;
}

void Iskustvo::OdrediXP()
{
    if (const std::optional<int> prag = XPZaNivo(stanje().profil.igracLevel)) {
        stanje().profil.igracXPSledeciNivo = *prag;
    }
}

bool Iskustvo::ProvjeriXP()
{
    if (stanje().profil.ulogovanKaoGost) {
        return false;
    }
    if (stanje().profil.igracLevel >= 1 && stanje().profil.igracLevel < kNajviseNivo &&
        stanje().profil.igracXP >= stanje().profil.igracXPSledeciNivo) {
        ++stanje().profil.igracLevel;
        stanje().profil.igracXP = 0;
        OdrediXP();
        return true;
    }
    if (stanje().profil.igracLevel == kNajviseNivo) {
        stanje().profil.igracXP = 0;
        OdrediXP();
    }
    return false;
}
