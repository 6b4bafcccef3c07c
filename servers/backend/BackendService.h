// The request scripts of the game's web backend, independent of the HTTP library: a request
// path and its raw query string in, the plain-text answer out.
#pragma once

#include "KnownLogins.h"
#include "LoginLimiter.h"
#include "PasswordHasher.h"
#include "RecentLogins.h"
#include "Signature.h"
#include "SignUpGate.h"
#include "Storage.h"

#include "common/Tickets.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tessarion::backend {

struct Reply {
    std::string body;
    // What the log may say about the answer: the answer word itself, or "data", "list" or "board"
    // for answers that carry data.
    std::string_view summary;
    // The request's signature under the signing key did not match (the answer is then "Greska").
    bool signatureRefused = false;
    // Set on a "Greska" whose session did not take the request's number: one of the sessionRefusal words.
    std::string_view sessionRefusal;
};

// Why a private request's session refused it (the X-Tessarion-Refused header of its "Greska"), so that a
// game resending a write knows what became of it: numberUsed, the session took this number before (the
// write that carried it was applied); numberTooOld, the number is below the window and was never or
// already applied, the session cannot tell; noSession, the token is unknown, expired or another account's.
namespace sessionRefusal {
inline constexpr std::string_view numberUsed = "used";
inline constexpr std::string_view numberTooOld = "too-old";
inline constexpr std::string_view noSession = "session";
}  // namespace sessionRefusal

class BackendService {
public:
    using UnixClock = std::function<std::int64_t()>;

    // How long a session lasts after its last use.
    static constexpr std::int64_t sessionSeconds = 30 * 86400;

    // storage, limiter, gate and known must outlive the service. signingKey is the request-signing key
    // every game carries; serverSecret the one the backend and the hub nodes share (tickets). A new
    // account gets the coins and power-ups of startingStock.
    BackendService(Storage& storage, std::string signingKey, std::string serverSecret, HashCost cost,
        Counters startingStock, LoginLimiter& limiter, SignUpGate& gate, KnownLogins& known, UnixClock now = &systemUnixSeconds);

    // Handles one request to path (e.g. "/addPoeni.php") with its raw, still percent-encoded query
    // (the text after "?", possibly empty). Nothing when path is not one of the scripts. Any input the
    // script does not accept, a missing or wrong signature included, is answered "Greska" with nothing
    // changed. Safe to call from several threads at once.
    std::optional<Reply> handle(std::string_view path, std::string_view rawQuery, std::string_view clientAddress);

    // The answer to a request that needs no waiting (a leaderboard the store has at hand, or a leaderboard
    // request refused for its input), or nothing when only handle() can answer it. Cheap enough for an
    // event loop.
    std::optional<Reply> answerAtOnce(std::string_view path, std::string_view rawQuery,
        std::string_view clientAddress);

    static std::int64_t systemUnixSeconds();

private:
    class Call;
    struct BoardQuery {
        Board board;
        std::string_view language;
        Period period;
        std::int64_t start;  // of the period
        std::string_view id;
    };

    struct LoggedIn {
        std::string_view name;
        Account account;
    };
    // The account that a login request's name and digest (ID, Sif, H, and the optional dID, which lets a
    // known device past a name's lock) log into, checked against the login limits; the reply to give
    // when there is none (NEMA, Greska).
    std::variant<LoggedIn, Reply> checkLogin(Call& call);
    // True when the call's session tail is sound and the store takes its use by name (a write of its
    // own; the private writes record their use together with their change).
    bool sessionTakes(Call& call, std::string_view name);
    // "Greska" for a call whose session did not take its use, saying why (sessionRefusal).
    Reply refusedBySession(const Call& call, std::string_view name);
    // What a private write answers for NotFound: the friend writes say "NEMA", the others "Greska".
    enum class NotFoundAnswer { Nema,
        Greska };
    // The reply to a private write's outcome: "OK" when Done, the refusal when its session did not
    // take it, else "Greska" (NotFound as notFound says).
    Reply written(Change outcome, const Call& call, std::string_view name, NotFoundAnswer notFound);
    Reply login(Call& call);
    Reply openSession(Call& call);
    Reply hubTicket(Call& call);
    Reply deviceCheck(Call& call);
    Reply createAccount(Call& call);
    Reply signUpChallenge(Call& call);
    Reply setAvatar(Call& call);
    Reply saveCounters(Call& call);
    // The largest score the rules can give: single player up to the given level, or a match that
    // started at matchStart.
    static std::int64_t largestSingleScore(std::int64_t level);
    std::int64_t largestMatchScore(std::int64_t matchStart) const;
    Reply addScore(Call& call);
    Reply leaderboard(Call& call);
    // The leaderboard a request asks for, or nothing when its input is not acceptable.
    std::optional<BoardQuery> boardQuery(Call& call);
    static Reply boardAnswer(const std::optional<Ranking>& ranking);
    Reply pendingRequests(Call& call);
    Reply friendsList(Call& call);
    Reply requestFriend(Call& call);
    Reply acceptRequest(Call& call);
    Reply declineRequest(Call& call);
    Reply removeFriend(Call& call);
    Reply reportWord(Call& call);
    Reply reportCheat(Call& call);

    Storage& storage_;
    Signature signature_;
    servers::Tickets tickets_;
    PasswordHasher hasher_;
    Counters startingStock_;
    RecentLogins recentLogins_;
    LoginLimiter& limiter_;
    SignUpGate& gate_;
    KnownLogins& known_;
    UnixClock now_;
};

}  // namespace tessarion::backend
