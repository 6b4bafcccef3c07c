// The sign-up gate's challenges and the difficulty that follows the service's sign-up pace, on a fake
// clock.
#include "backend/SignUpGate.h"

#include "Hashcash.h"

#include <gtest/gtest.h>

namespace tessarion::backend {
namespace {

using namespace std::chrono_literals;

using test::challengeBits;
using test::missChallenge;
using test::solveChallenge;

class SignUpGateTest : public ::testing::Test {
protected:
    SignUpGate::Clock::time_point now{std::chrono::hours(500000)};
    MemoryLimitStore store;
    servers::Tickets tickets{"the servers' secret"};
    // A burst of 4, paid back at 6 a minute (one every 10 s); at most 16 bits.
    SignUpGate gate{store, tickets, SignUpPace{4, 6, 16, 300s}, [this] { return now; }};

    bool signUp()
    {
        const std::string challenge = gate.challenge();
        return gate.admit(challenge, solveChallenge(challenge));
    }
};

TEST_F(SignUpGateTest, WorkIsAskedPastTheBurstGrowsWithThePaceAndIsCapped)
{
    EXPECT_EQ(gate.difficulty(), 0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(signUp());
    EXPECT_EQ(gate.difficulty(), 0);
    ASSERT_TRUE(signUp());
    EXPECT_EQ(gate.difficulty(), SignUpGate::firstBits);
    EXPECT_EQ(challengeBits(gate.challenge()), SignUpGate::firstBits);
    // Twice the burst asks two bits more; the cap holds however far the flood goes.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(signUp());
    EXPECT_EQ(gate.difficulty(), SignUpGate::firstBits + 2);
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(signUp());
    EXPECT_EQ(gate.difficulty(), 16);
    // 32 behind at one a 10 s: after 280 s, 4 are left, the burst again, and after 10 s more none is asked.
    now += 280s;
    EXPECT_EQ(gate.difficulty(), SignUpGate::firstBits);
    now += 10s;
    EXPECT_EQ(gate.difficulty(), 0);
}

TEST_F(SignUpGateTest, AChallengeIsTakenOnceSolvedSignedAndInTime)
{
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(signUp());
    const std::string challenge = gate.challenge();
    ASSERT_EQ(challengeBits(challenge), SignUpGate::firstBits);
    const std::string nonce = solveChallenge(challenge);
    EXPECT_FALSE(gate.admit(challenge, missChallenge(challenge))) << "unsolved";
    EXPECT_TRUE(gate.admit(challenge, nonce));
    EXPECT_FALSE(gate.admit(challenge, nonce)) << "used once already";

    // Forged: easier bits under the old mac, another secret's mac, a mac of the right form but wrong.
    const std::string fresh = gate.challenge();
    const std::size_t bitsAt = fresh.find('|', fresh.find('|') + 1) + 1;
    std::string easier = fresh;
    easier.replace(bitsAt, fresh.find('|', bitsAt) - bitsAt, "0");
    EXPECT_FALSE(gate.admit(easier, "0"));
    servers::Tickets other("another secret");
    SignUpGate foreign(store, other, SignUpPace{4, 6, 16, 300s}, [this] { return now; });
    const std::string theirs = foreign.challenge();
    EXPECT_FALSE(gate.admit(theirs, solveChallenge(theirs)));

    // Expired: past its life, even solved.
    const std::string old = gate.challenge();
    const std::string oldNonce = solveChallenge(old);
    now += 301s;
    EXPECT_FALSE(gate.admit(old, oldNonce));

    // A challenge fetched while no work was asked does not pass once work is asked.
    now += 1h;
    const std::string calm = gate.challenge();
    ASSERT_EQ(challengeBits(calm), 0);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(signUp());
    EXPECT_FALSE(gate.admit(calm, "0"));
}

TEST_F(SignUpGateTest, WithoutAChallengeOnlyWhileNoWorkIsAsked)
{
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(gate.admit(std::nullopt, std::nullopt)) << i;
    EXPECT_FALSE(gate.admit(std::nullopt, std::nullopt));
    EXPECT_TRUE(signUp()) << "a solved challenge still passes";
    const std::string challenge = gate.challenge();
    EXPECT_FALSE(gate.admit(challenge, std::nullopt));
    EXPECT_FALSE(gate.admit(std::nullopt, std::string_view("0")));
}

TEST_F(SignUpGateTest, MalformedChallengesAndNoncesAreRefused)
{
    const std::string challenge = gate.challenge();  // no work asked: any well-formed nonce solves it
    const std::string mac = challenge.substr(challenge.rfind('|') + 1);
    const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
        {"empty challenge", {"", "0"}},
        {"empty nonce", {challenge, ""}},
        {"nonce not hex", {challenge, "12g"}},
        {"nonce in upper case", {challenge, "AB"}},
        {"over-long nonce", {challenge, std::string(17, '1')}},
        {"three fields", {challenge.substr(0, challenge.rfind('|')), "0"}},
        {"five fields", {challenge + "|" + mac, "0"}},
        {"random part not hex", {"9999999999|" + std::string(32, 'z') + "|0|" + mac, "0"}},
        {"expiry not a number", {"x|" + std::string(32, 'a') + "|0|" + mac, "0"}},
        {"negative bits", {challenge.substr(0, challenge.find('|', 12)) + "|-1|" + mac, "0"}},
        {"over-long challenge", {challenge + std::string(600, 'a'), "0"}},
        {"far-future expiry", {"99999999999|" + std::string(32, 'a') + "|0|" + mac, "0"}},
    };
    for (const auto& [what, input] : cases) EXPECT_FALSE(gate.admit(input.first, input.second)) << what;
    EXPECT_TRUE(gate.admit(challenge, "0"));
}

}  // namespace
}  // namespace tessarion::backend
