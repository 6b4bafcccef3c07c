// The servers' shared secret every test hub and test backend runs with, so that what one signs (hub
// tickets, match tickets) the other takes, as in a deployment.
#pragma once

namespace tessarion::servers::test {

inline constexpr const char* testServerSecret = "5e0c1f2a9b7d4e3c8a6f1b2d0e9c7a5b3f1d2e4c6a8b0d9f7e5c3a1b2d4f6e8c";

}  // namespace tessarion::servers::test
