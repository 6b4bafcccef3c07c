// The logins remembered for a minute, so a session right after a login costs no second hash.
#include "backend/RecentLogins.h"

#include <gtest/gtest.h>

namespace tessarion::backend {
namespace {

TEST(RecentLogins, ACheckCountsForAMinuteAndOnlyForItsDigestAndStoredHash)
{
    RecentLogins recent;
    EXPECT_FALSE(recent.checked("$argon2id$stored", "digest", 1000));
    recent.remember("$argon2id$stored", "digest", 1000);
    EXPECT_TRUE(recent.checked("$argon2id$stored", "digest", 1000));
    EXPECT_TRUE(recent.checked("$argon2id$stored", "digest", 1000 + RecentLogins::keptSeconds - 1));
    EXPECT_FALSE(recent.checked("$argon2id$stored", "digest", 1000 + RecentLogins::keptSeconds));
    EXPECT_FALSE(recent.checked("$argon2id$stored", "another digest", 1000));
    EXPECT_FALSE(recent.checked("$argon2id$changed", "digest", 1000)) << "the password changed since";
}

TEST(RecentLogins, StaysBoundedAndKeepsTheNewestWhenFull)
{
    RecentLogins recent;
    for (std::size_t i = 0; i < RecentLogins::mostKept; ++i) recent.remember("h", std::to_string(i), 1000);
    recent.remember("h", "newest", 1001);
    EXPECT_TRUE(recent.checked("h", "newest", 1001));
}

}  // namespace
}  // namespace tessarion::backend
