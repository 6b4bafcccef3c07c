// The request scripts of the game's web backend.
#include "BackendService.h"

#include "NameKey.h"
#include "QueryString.h"
#include "Text.h"

#include <array>
#include <charconv>
#include <chrono>
#include <initializer_list>

namespace tessarion::backend {

namespace {

constexpr std::string_view ok = "OK";
constexpr std::string_view greska = "Greska";
constexpr std::string_view nema = "NEMA";
constexpr std::string_view ima = "IMA";
constexpr std::string_view zauzeto = "ZAUZETO";
constexpr std::string_view vecPr = "VecPr";
constexpr std::string_view imaZah = "ImaZah";

constexpr std::string_view leaderboardPath = "/getPoeni.php";

// Counters, points and levels beyond this are not something the game produces.
constexpr std::int64_t largestCount = 1'000'000'000;
constexpr std::int64_t largestAvatar = 9999;

Reply word(std::string_view answer) { return Reply{std::string(answer), answer}; }

bool isLowerHexDigest(std::string_view text)
{
    if (text.size() != 32) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::optional<Board> boardFromLetter(std::string_view letter)
{
    if (letter == "s") return Board::Single;
    if (letter == "m") return Board::Match;
    return std::nullopt;
}

bool isLanguage(std::string_view code)
{
    for (const std::string_view known : {"en", "nj", "fr", "hr", "sr"}) {
        if (code == known) return true;
    }
    return false;
}

// "name#avatar|" for each peer, or "NEMA" for none.
Reply peerList(const std::optional<std::vector<Peer>>& peers)
{
    if (!peers) return word(greska);
    if (peers->empty()) return word(nema);
    std::string body;
    for (const Peer& peer : *peers) body += peer.name + "#" + std::to_string(peer.avatar) + "|";
    return Reply{std::move(body), "list"};
}

Reply change(Change outcome)
{
    switch (outcome) {
        case Change::Done:
            return word(ok);
        case Change::NotFound:
            return word(nema);
        case Change::Failed:
            break;
    }
    return word(greska);
}

}  // namespace

// The parsed query of one request with the checks every script makes. A getter that finds its key
// missing or its value unacceptable marks the call bad and returns an empty value; the script then
// checks valid() once and answers "Greska" before acting.
class BackendService::Call {
public:
    Call(const QueryString& query, std::string_view address, const Signature& signature)
        : query_(query),
          address_(address),
          signature_(signature) {}

    std::string_view text(std::string_view key)
    {
        const auto value = query_.get(key);
        if (!value) valid_ = false;
        return value.value_or(std::string_view());
    }

    std::string_view accountName(std::string_view key)
    {
        const std::string_view value = text(key);
        if (!isValidAccountName(value)) valid_ = false;
        return value;
    }

    // A key the request may leave out; when present it must not be empty.
    std::optional<std::string_view> optionalText(std::string_view key)
    {
        const auto value = query_.get(key);
        if (value && value->empty()) valid_ = false;
        return value;
    }

    std::int64_t number(std::string_view key, std::int64_t smallest, std::int64_t largest)
    {
        const auto value = parseDecimal(text(key));
        if (!value || *value < smallest || *value > largest) {
            valid_ = false;
            return 0;
        }
        return *value;
    }

    // Checks the signature under key against the concatenation of parts (the decoded values).
    void signedOver(std::string_view key, std::initializer_list<std::string_view> parts)
    {
        const std::string_view given = text(key);
        std::string signedText;
        for (const std::string_view part : parts) signedText.append(part);
        if (!signature_.matches(signedText, given)) valid_ = false;
    }

    bool valid() const { return valid_; }
    std::string_view address() const { return address_; }

private:
    const QueryString& query_;
    std::string_view address_;
    const Signature& signature_;
    bool valid_ = true;
};

BackendService::BackendService(Storage& storage, std::string signingKey, HashCost cost, LoginLimiter& limiter,
    SignUpGate& gate, KnownLogins& known, UnixClock now)
    : storage_(storage),
      signature_(std::move(signingKey)),
      hasher_(cost),
      limiter_(limiter),
      gate_(gate),
      known_(known),
      now_(std::move(now)) {}

std::int64_t BackendService::systemUnixSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<Reply> BackendService::handle(std::string_view path, std::string_view rawQuery,
    std::string_view clientAddress)
{
    using Script = Reply (BackendService::*)(Call&);
    struct Route {
        std::string_view path;
        Script script;
    };
    static constexpr std::array<Route, 14> routes{{
        {"/getDataNovi.php", &BackendService::login},
        {"/getIzazov.php", &BackendService::signUpChallenge},
        {"/provjeraDeviceID.php", &BackendService::deviceCheck},
        {"/addNewUser.php", &BackendService::createAccount},
        {"/ubaciSliku.php", &BackendService::setAvatar},
        {"/addDataNovi.php", &BackendService::saveCounters},
        {"/addPoeni.php", &BackendService::addScore},
        {leaderboardPath, &BackendService::leaderboard},
        {"/skiniZahtjev.php", &BackendService::pendingRequests},
        {"/listaPrijatelja.php", &BackendService::friendsList},
        {"/dodajPrijatelja.php", &BackendService::requestFriend},
        {"/ubaciUPrijatelje.php", &BackendService::acceptRequest},
        {"/izbrisiZahtjev.php", &BackendService::declineRequest},
        {"/brisiPrijatelja.php", &BackendService::removeFriend},
    }};
    for (const Route& route : routes) {
        if (route.path != path) continue;
        const auto query = QueryString::parse(rawQuery);
        if (!query) return word(greska);
        Call call(*query, clientAddress, signature_);
        return (this->*route.script)(call);
    }
    return std::nullopt;
}

Reply BackendService::login(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view digest = call.text("Sif");
    const std::string_view device = call.optionalText("dID").value_or(std::string_view());
    call.signedOver("H", {name, digest});
    if (!call.valid() || !isLowerHexDigest(digest)) return word(greska);
    // A locked login is refused before the password is looked at; the owner, from where they logged
    // in before, is not held back by guessers of the name elsewhere.
    if (!limiter_.allowed(name, call.address(), [&] { return known_.recognised(name, call.address(), device); }))
        return word(greska);

    const AccountLookup found = storage_.findAccount(name);
    if (found.status == Lookup::Failed) return word(greska);
    if (found.status == Lookup::Missing || !hasher_.verify(found.account.passwordHash, digest)) {
        limiter_.recordFailure(name, call.address());
        return word(nema);
    }
    limiter_.recordSuccess(name, call.address());
    known_.remember(name, call.address(), device);
    if (hasher_.needsRehash(found.account.passwordHash)) {
        // Moves the account to the current cost; the login succeeds whether or not this is stored.
        if (const auto rehashed = hasher_.hash(digest)) storage_.setPasswordHash(name, *rehashed);
    }
    const Counters& c = found.account.counters;
    std::string body;
    for (const std::int64_t value : {c.coins, c.bombs, c.ice, c.earthquakes, c.hints, c.level, c.xp,
             found.account.avatar}) {
        if (!body.empty()) body += '|';
        body += std::to_string(value);
    }
    return Reply{std::move(body), "data"};
}

Reply BackendService::deviceCheck(Call& call)
{
    const std::string_view device = call.text("dID");
    call.signedOver("h", {device});
    if (!call.valid() || device.empty()) return word(greska);
    switch (storage_.deviceHasAccount(device)) {
        case Lookup::Found:
            return word(ima);
        case Lookup::Missing:
            return word(nema);
        case Lookup::Failed:
            break;
    }
    return word(greska);
}

Reply BackendService::createAccount(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view digest = call.text("Sif");
    const std::string_view device = call.text("dID");
    call.signedOver("H", {name, digest});
    const auto challenge = call.optionalText("pw");
    const auto nonce = call.optionalText("pn");
    if (!call.valid() || !isLowerHexDigest(digest) || device.empty() || !isVisibleName(name)) return word(greska);
    // Checked and counted before the costly hash, so a flood is refused cheaply.
    if (!gate_.admit(challenge, nonce) || !limiter_.admitSignUp(call.address(), device)) return word(greska);
    const auto hashed = hasher_.hash(digest);
    if (!hashed) return word(greska);
    switch (storage_.createAccount(name, *hashed, device, now_())) {
        case Creation::Created:
            return word(ok);
        case Creation::NameTaken:
            return word(zauzeto);
        case Creation::Failed:
            break;
    }
    return word(greska);
}

Reply BackendService::signUpChallenge(Call&) { return Reply{gate_.challenge(), "challenge"}; }

Reply BackendService::setAvatar(Call& call)
{
    const std::string_view name = call.accountName("ID");
    // The client sends "0" followed by the number (avatar 7 as "07").
    const std::int64_t avatar = call.number("s", 0, largestAvatar);
    call.signedOver("h", {name});
    if (!call.valid()) return word(greska);
    const Change outcome = storage_.setAvatar(name, avatar);
    return word(outcome == Change::Done ? ok : greska);
}

Reply BackendService::saveCounters(Call& call)
{
    const std::string_view name = call.accountName("ID");
    Counters counters;
    counters.coins = call.number("c", 0, largestCount);
    counters.bombs = call.number("b", 0, largestCount);
    counters.ice = call.number("l", 0, largestCount);
    counters.earthquakes = call.number("z", 0, largestCount);
    counters.hints = call.number("p", 0, largestCount);
    counters.level = call.number("xl", 0, largestCount);
    counters.xp = call.number("xp", 0, largestCount);
    // The level stands before the coins in the signed text.
    call.signedOver("h", {name, call.text("xl"), call.text("c")});
    if (!call.valid()) return word(greska);
    const Change outcome = storage_.saveCounters(name, counters);
    return word(outcome == Change::Done ? ok : greska);
}

Reply BackendService::addScore(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const auto board = boardFromLetter(call.text("T"));
    // P and Pb carry a leading "0" before the number; the signature covers P exactly as sent.
    const std::int64_t points = call.number("P", 0, largestCount);
    const std::int64_t second = call.number("Pb", 0, largestCount);
    const std::string_view language = call.text("Jz");
    call.signedOver("H", {name, call.text("P")});
    if (!call.valid() || !board || !isLanguage(language)) return word(greska);
    // A match result is a win (1) or a loss (0).
    if (*board == Board::Match && second > 1) return word(greska);
    const Change outcome = storage_.addScore(name, *board, language, points, second, now_());
    return word(outcome == Change::Done ? ok : greska);
}

std::optional<BackendService::BoardQuery> BackendService::boardQuery(Call& call)
{
    // Unsigned, and open to guests too, whose ids are not account names: any clean id will do.
    const std::string_view id = call.text("ID");
    const auto board = boardFromLetter(call.text("T"));
    const auto period = periodFromLetter(call.text("P"));
    const std::string_view language = call.text("Jz");
    if (!call.valid() || !board || !period || !isLanguage(language)) return std::nullopt;
    return BoardQuery{*board, language, *period, periodStart(*period, now_()), id};
}

Reply BackendService::boardAnswer(const std::optional<Ranking>& ranking)
{
    if (!ranking) return word(greska);
    // Written in place: the answer is built for every leaderboard read, often on an event loop.
    std::string body;
    body.reserve(24 + ranking->rows.size() * 48);
    const auto number = [&body](std::int64_t value) {
        char digits[24];
        body.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    if (ranking->own) {
        number(ranking->own->points);
        body += '|';
        number(ranking->own->second);
    } else {
        body += '|';
    }
    body += '#';
    number(static_cast<std::int64_t>(ranking->rows.size()));
    for (const BoardRow& row : ranking->rows) {
        body += '#';
        body += row.name;
        body += '|';
        number(row.points);
        body += '|';
        number(row.second);
        body += '|';
        number(row.avatar);
    }
    return Reply{std::move(body), "board"};
}

Reply BackendService::leaderboard(Call& call)
{
    const auto query = boardQuery(call);
    if (!query) return word(greska);
    return boardAnswer(storage_.ranking(query->board, query->language, query->period, query->start, query->id));
}

std::optional<Reply> BackendService::answerAtOnce(std::string_view path, std::string_view rawQuery,
    std::string_view clientAddress)
{
    if (path != leaderboardPath) return std::nullopt;
    const auto parsed = QueryString::parse(rawQuery);
    if (!parsed) return word(greska);
    Call call(*parsed, clientAddress, signature_);
    const auto query = boardQuery(call);
    if (!query) return word(greska);
    auto ranking = storage_.rankingAtHand(query->board, query->language, query->period, query->start, query->id);
    if (!ranking) return std::nullopt;
    return boardAnswer(ranking);
}

Reply BackendService::pendingRequests(Call& call)
{
    const std::string_view name = call.accountName("ID");
    call.signedOver("h", {name});
    if (!call.valid()) return word(greska);
    return peerList(storage_.pendingRequests(name));
}

Reply BackendService::friendsList(Call& call)
{
    const std::string_view name = call.accountName("ID");
    call.signedOver("h", {name});
    if (!call.valid()) return word(greska);
    return peerList(storage_.friends(name));
}

Reply BackendService::requestFriend(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view target = call.accountName("p");
    call.signedOver("h", {name, target});
    if (!call.valid() || name == target) return word(greska);
    switch (storage_.requestFriendship(name, target, now_())) {
        case FriendRequest::Stored:
            return word(ok);
        case FriendRequest::NoSuchTarget:
            return word(nema);
        case FriendRequest::AlreadyFriends:
            return word(vecPr);
        case FriendRequest::AlreadyRequested:
            return word(imaZah);
        case FriendRequest::NoSuchRequester:
        case FriendRequest::Failed:
            break;
    }
    return word(greska);
}

Reply BackendService::acceptRequest(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view requester = call.accountName("p");
    call.signedOver("h", {name, requester});
    if (!call.valid()) return word(greska);
    return change(storage_.acceptRequest(name, requester));
}

Reply BackendService::declineRequest(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view requester = call.accountName("p");
    // The client signs the requester's name alone.
    call.signedOver("h", {requester});
    if (!call.valid()) return word(greska);
    return change(storage_.declineRequest(name, requester));
}

Reply BackendService::removeFriend(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view other = call.accountName("p");
    call.signedOver("h", {name, other});
    if (!call.valid()) return word(greska);
    return change(storage_.removeFriend(name, other));
}

}  // namespace tessarion::backend
