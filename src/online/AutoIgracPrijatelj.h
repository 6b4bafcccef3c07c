// The demo player of friend matches (`--autoplay=online-invite:NAME`, `--autoplay=online-accept`), logged in
// with an account. The inviter sends the player NAME a friend request from the add-friend panel (once per
// run), then invites NAME from the friend picker whenever NAME is online there; the other side accepts the
// friend requests it gets from the request list and the invitations from the main menu's pop-up. Both
// then meet on "Multiplayer" and play the match like every demo player of the match screens.
#pragma once

#include "online/AutoIgracMec.h"

#include <cstdint>
#include <string>

class AutoIgracPrijatelj : public platform::Copyable<AutoIgracPrijatelj, AutoIgracMec> {
public:
    // Puts the demo player on a new surviving element of `engine`; `seed` makes its choices repeatable.
    // With a name `pozvani` it invites that player; with none it accepts.
    static AutoIgracPrijatelj& Pokreni(platform::Engine& engine, std::uint64_t seed, std::string pozvani);

protected:
    platform::Routine StartMeca() override;

private:
    platform::Routine Pozovi();
    platform::Routine Prihvati();
    // From the mode picker: the friend picker's add-friend panel with the name typed, then the answer's
    // message closed and the panels left.
    platform::Routine PosaljiZahtjev();
    // From the mode picker: the friend picker's request list, each request accepted, and back.
    platform::Routine PrihvatiZahtjeve();

    std::string pozvani_;
    bool zahtjevPoslan_ = false;
};
