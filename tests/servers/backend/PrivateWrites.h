// What every store must do with the session use a private write carries, checked the same way on
// each store.
#pragma once

#include "backend/Storage.h"

#include <cstdint>

namespace tessarion::backend::test {

// On a store without accounts: a use the session refuses (a replayed number, another account's token,
// an expired session) leaves every private write undone and answered SessionRefused; a write refused
// for its own reasons (NotFound and the like) still takes its use, so it cannot be replayed.
void checkPrivateWritesInSession(Storage& store, std::int64_t now);

}  // namespace tessarion::backend::test
