// What every store must do when it makes an account, checked the same way on each store.
#pragma once

#include "backend/Storage.h"

#include <cstdint>

namespace tessarion::backend::test {

// On a store without accounts: a new account holds the starting stock it was made with (coins and the
// four power-ups) at level 1 with 0 XP; a second creation of a taken name changes nothing.
void checkNewAccountsGetTheirStartingStock(Storage& store, std::int64_t now);

}  // namespace tessarion::backend::test
