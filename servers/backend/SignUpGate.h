// Keeps a sign-up flood from many addresses affordable for the service and open to honest players: every
// sign-up solves a proof-of-work challenge (hashcash), which costs nothing while the service as a whole
// takes sign-ups at its usual pace and grows harder, up to a few seconds on a phone, as the pace rises
// past a burst. Challenges are stateless (signed with the servers' shared secret) and accepted once.
#pragma once

#include "LimitStore.h"

#include "common/Tickets.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessarion::backend {

struct SignUpPace {
    int burst = 60;      // sign-ups the service takes at once before any work is asked
    int perMinute = 30;  // the pace at which that allowance comes back
    // The hardest challenge: 2^22 hashes on average, a few seconds on a phone.
    int largestBits = 22;
    std::chrono::seconds challengeLife{300};
};

class SignUpGate {
public:
    using Clock = std::chrono::system_clock;

    // Past the burst a challenge asks this many bits, and two more each time the pace doubles.
    static constexpr int firstBits = 12;
    // The longest nonce taken, in hex digits (a 64-bit counter).
    static constexpr std::size_t longestNonce = 16;

    // store (the login limits' counts: in memory, or shared by every node) and tickets must outlive this.
    SignUpGate(LimitStore& store, const servers::Tickets& tickets, SignUpPace pace = {},
        std::function<Clock::time_point()> now = &Clock::now);

    // A fresh challenge "expiry|random|bits|mac" at the current difficulty.
    std::string challenge();
    // The leading zero bits a challenge asks now.
    int difficulty();
    // True when challenge is one this service signed, not expired, not used before and not easier
    // than the service asks now (give or take one step, for a rise while it was being solved), and
    // SHA-256(challenge + nonce) starts with its bits of zeros; nonce is 1 to 16 lower-case hex
    // digits. Without either, true while the service asks no work (a challenge of no bits proves
    // nothing, and so clients that fetch none sign up in calm times). Then the challenge is used up
    // and the sign-up counted towards the pace.
    bool admit(std::optional<std::string_view> challenge, std::optional<std::string_view> nonce);

    // The leading zero bits of SHA-256(text).
    static int zeroBitsOfHash(std::string_view text);

private:
    bool solved(std::string_view challenge, std::string_view nonce, std::int64_t nowMs);
    void count(std::int64_t nowMs);
    // Sign-ups, in thousandths, that the pace has not yet paid back at nowMs.
    std::int64_t backlog(const LimitEntry& entry, std::int64_t nowMs) const;
    int bitsFor(std::int64_t backlogMilli) const;
    std::int64_t nowMs() const;

    LimitStore& store_;
    const servers::Tickets& tickets_;
    SignUpPace pace_;
    std::function<Clock::time_point()> now_;
};

}  // namespace tessarion::backend
