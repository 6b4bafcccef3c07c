// The request scripts of the game's web backend, independent of the HTTP library: a request
// path and its raw query string in, the plain-text answer out.
#pragma once

#include "KnownLogins.h"
#include "LoginLimiter.h"
#include "PasswordHasher.h"
#include "Signature.h"
#include "SignUpGate.h"
#include "Storage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessarion::backend {

struct Reply {
    std::string body;
    // What the log may say about the answer: the answer word itself, or "data", "list" or "board"
    // for answers that carry data.
    std::string_view summary;
};

class BackendService {
public:
    using UnixClock = std::function<std::int64_t()>;

    // storage, limiter, gate and known must outlive the service. signingKey is the shared
    // request-signing key.
    BackendService(Storage& storage, std::string signingKey, HashCost cost, LoginLimiter& limiter,
        SignUpGate& gate, KnownLogins& known, UnixClock now = &systemUnixSeconds);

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

    Reply login(Call& call);
    Reply deviceCheck(Call& call);
    Reply createAccount(Call& call);
    Reply signUpChallenge(Call& call);
    Reply setAvatar(Call& call);
    Reply saveCounters(Call& call);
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

    Storage& storage_;
    Signature signature_;
    PasswordHasher hasher_;
    LoginLimiter& limiter_;
    SignUpGate& gate_;
    KnownLogins& known_;
    UnixClock now_;
};

}  // namespace tessarion::backend
