// Player levels: the experience threshold table and the level-up check. The round services and the
// main menu (after a login) share it.
#pragma once

#include <optional>

class Iskustvo {
public:
    Iskustvo() = delete;

    // Experience needed to leave level nivo: 1000 for level 1, then 3000 growing by 200 more each
    // level up to 67600 for level 19, 0 from level 20 (the top). Empty for a level below 1.
    static std::optional<int> XPZaNivo(int nivo);
    // Sets stanje().profil.igracXPSledeciNivo from stanje().profil.igracLevel; a level below 1 leaves it unchanged.
    static void OdrediXP();
    // After experience was added to stanje().profil.igracXP: a non-guest at level 1-19 who reached the
    // threshold goes up exactly one level with 0 XP (the rest is dropped) and true is returned.
    // At level 20 XP is reset to 0. Guests never change.
    static bool ProvjeriXP();
};
