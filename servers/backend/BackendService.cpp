// The request scripts of the game's web backend.
#include "BackendService.h"

#include "NameKey.h"
#include "QueryString.h"
#include "ReportedWord.h"
#include "SignatureFailures.h"
#include "Text.h"

#include "common/Digest.h"

#include <algorithm>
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
// A word report past the account's day.
constexpr std::string_view limit = "Limit";
// Word reports an account may make in 24 hours.
constexpr std::int64_t reportsPerDay = 5;

// Used by the route table and by answerAtOnce(), so the two cannot disagree on the path.
constexpr std::string_view leaderboardPath = "/getPoeni.php";

// Counters, points and levels beyond this are not something the game produces.
constexpr std::int64_t largestCount = 1'000'000'000;
constexpr std::int64_t largestAvatar = 9999;

// The summary is a view of the argument, not a copy, so pass only text that outlives the reply,
// such as the constants above.
Reply word(std::string_view answer) { return Reply{std::string(answer), answer}; }

bool isLowerHex(std::string_view text, std::size_t digits)
{
    if (text.size() != digits) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool isLowerHexDigest(std::string_view text) { return isLowerHex(text, 32); }

// Session tokens, and the token-keyed signatures of private requests: 64 hex digits each.
constexpr std::size_t tokenDigits = 64;
// The key that ends every private request: the signature of all that stands before it.
constexpr std::string_view sessionSignatureKey = "&hs=";

// Points of one board: its three words cover 22 tiles, one point each.
constexpr std::int64_t boardPoints = 22;
// Far beyond any game played (a level takes at least seconds), and cheap to sum up to.
constexpr std::int64_t highestLevel = 10000;
// A match round's clock: the time bonus is at most its 60 whole seconds.
constexpr std::int64_t roundBonus = 60;
constexpr std::int64_t roundSeconds = 61;

// Matches the whole text: "S", "sm" and the empty text of a missing key all give nothing.
std::optional<Board> boardFromLetter(std::string_view letter)
{
    if (letter == "s") return Board::Single;
    if (letter == "m") return Board::Match;
    return std::nullopt;
}

// The reasons a cheat report may give, as the game names its dropped claims; a report lists at most a
// few of them, joined by ",".
bool isCheatReason(std::string_view reason)
{
    constexpr std::size_t mostReasons = 8;
    std::size_t count = 0;
    for (std::size_t from = 0; from <= reason.size(); ++count) {
        const std::size_t comma = std::min(reason.find(',', from), reason.size());
        const std::string_view one = reason.substr(from, comma - from);
        bool known = false;
        for (const std::string_view name : {"rijec", "ponovo", "poeni", "prerano", "bonus", "nepotpuno", "broj"})
            known = known || one == name;
        if (!known || count == mostReasons) return false;
        from = comma + 1;
    }
    return true;
}

// Case matters: "en" is accepted and "EN" is not.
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
    // No value means the storage failed, which must not look like an empty list, a genuine result.
    if (!peers) return word(greska);
    if (peers->empty()) return word(nema);
    std::string body;
    // The bar closes each entry, the last one included: ada with avatar 7 and bo with avatar 12
    // give "ada#7|bo#12|".
    for (const Peer& peer : *peers) body += peer.name + "#" + std::to_string(peer.avatar) + "|";
    return Reply{std::move(body), "list"};
}

}  // namespace

// The parsed query of one request with the checks every script makes. A getter that finds its key
// missing or its value unacceptable marks the call bad and returns an empty value; the script then
// checks valid() once and answers "Greska" before acting.
class BackendService::Call {
public:
    Call(const QueryString& query, std::string_view script, std::string_view rawQuery, std::string_view address,
        const Signature& signature)
        : query_(query),
          script_(script),
          rawQuery_(rawQuery),
          address_(address),
          signature_(signature) {}

    std::string_view text(std::string_view key)
    {
        const auto value = query_.get(key);
        // Only a missing value is refused here; an empty one passes, so a script that needs
        // content tests for it itself, as those reading "dID" do.
        if (!value) valid_ = false;
        return value.value_or(std::string_view());
    }

    // The text comes back even when it is not a valid name, so a result may be used only after
    // valid() has been checked.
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

    // Both bounds are inclusive. A refused value comes back as 0, which can also be a genuine
    // value, so only valid() tells them apart: with bounds 0 and 9999, "10000" returns 0 and marks
    // the call bad.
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
        if (signature_.matches(signedText, given)) return;
        valid_ = false;
        signatureRefused_ = true;
        SignatureFailures::record(script_);
    }

    // Checks the tail every private request ends with: "&t=" its session token, "&n=" its sequence
    // number and, last, "&hs=" HMAC-SHA256 under the token of the script name + "?" + the query as sent
    // up to "&hs=", so the signature covers every field. Whether the session exists, is the account's
    // and takes the number is the store's to say (sessionUse).
    void inSession()
    {
        const std::string_view token = text("t");
        const auto sequence = parseDecimal(text("n"));
        const std::string_view given = text("hs");
        const std::size_t at = rawQuery_.rfind(sessionSignatureKey);
        if (!isLowerHex(token, tokenDigits) || !sequence || *sequence < 1 || !isLowerHex(given, tokenDigits) ||
            at == std::string_view::npos || rawQuery_.substr(at + sessionSignatureKey.size()) != given) {
            valid_ = false;
            return;
        }
        std::string signedText(script_);
        signedText.append("?").append(rawQuery_.substr(0, at));
        if (!servers::equalInConstantTime(servers::hmacSha256Hex(token, signedText), given)) {
            valid_ = false;
            return;
        }
        tokenHash_ = servers::sha256Hex(token);
        sequence_ = *sequence;
    }

    // The use of the session that inSession checked, by the account name, at now.
    SessionUse sessionUse(std::string_view name, std::int64_t now) const
    {
        return SessionUse{tokenHash_, name, sequence_, now, now + sessionSeconds};
    }

    bool valid() const { return valid_; }
    std::string_view address() const { return address_; }
    // The reply, marked when this call's signature under the signing key was refused.
    Reply marked(Reply reply) const
    {
        reply.signatureRefused = signatureRefused_;
        return reply;
    }

private:
    const QueryString& query_;
    std::string_view script_;
    std::string_view rawQuery_;
    std::string_view address_;
    std::string tokenHash_;
    std::int64_t sequence_ = 0;
    const Signature& signature_;
    bool valid_ = true;
    bool signatureRefused_ = false;
};

BackendService::BackendService(Storage& storage, std::string signingKey, std::string serverSecret, HashCost cost,
    Counters startingStock, LoginLimiter& limiter, SignUpGate& gate, KnownLogins& known, UnixClock now)
    : storage_(storage),
      signature_(std::move(signingKey)),
      tickets_(std::move(serverSecret)),
      hasher_(cost),
      startingStock_(startingStock),
      limiter_(limiter),
      gate_(gate),
      known_(known),
      now_(std::move(now)) {}

std::int64_t BackendService::systemUnixSeconds()
{
    using namespace std::chrono;
    // The cast drops the fraction of a second: 10.9 s becomes 10.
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
    static constexpr std::array<Route, 18> routes{{
        {"/getDataNovi.php", &BackendService::login},
        {"/getSesija.php", &BackendService::openSession},
        {"/getKartu.php", &BackendService::hubTicket},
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
        {"/prijaviRijec.php", &BackendService::reportWord},
        {"/prijaviVaranje.php", &BackendService::reportCheat},
    }};
    for (const Route& route : routes) {
        if (route.path != path) continue;
        const auto query = QueryString::parse(rawQuery);
        if (!query) return word(greska);
        Call call(*query, path.substr(1), rawQuery, clientAddress, signature_);
        return call.marked((this->*route.script)(call));
    }
    return std::nullopt;
}

std::variant<BackendService::LoggedIn, Reply> BackendService::checkLogin(Call& call)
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

    AccountLookup found = storage_.findAccount(name);
    if (found.status == Lookup::Failed) return word(greska);
    const std::int64_t now = now_();
    const bool known = found.status == Lookup::Found && recentLogins_.checked(found.account.passwordHash, digest, now);
    if (!known && (found.status == Lookup::Missing || !hasher_.verify(found.account.passwordHash, digest))) {
        limiter_.recordFailure(name, call.address());
        return word(nema);
    }
    if (!known) recentLogins_.remember(found.account.passwordHash, digest, now);
    limiter_.recordSuccess(name, call.address());
    known_.remember(name, call.address(), device);
    if (hasher_.needsRehash(found.account.passwordHash)) {
        // Moves the account to the current cost; the login succeeds whether or not this is stored.
        if (const auto rehashed = hasher_.hash(digest)) storage_.setPasswordHash(name, *rehashed);
    }
    return LoggedIn{name, std::move(found.account)};
}

bool BackendService::sessionTakes(Call& call, std::string_view name)
{
    return call.valid() && storage_.useSession(call.sessionUse(name, now_())) == Change::Done;
}

Reply BackendService::refusedBySession(const Call& call, std::string_view name)
{
    Reply reply = word(greska);
    switch (storage_.sequenceState(call.sessionUse(name, now_()))) {
        case SequenceState::Taken:
            reply.sessionRefusal = sessionRefusal::numberUsed;
            break;
        case SequenceState::TooOld:
            reply.sessionRefusal = sessionRefusal::numberTooOld;
            break;
        case SequenceState::NoSession:
            reply.sessionRefusal = sessionRefusal::noSession;
            break;
    }
    return reply;
}

Reply BackendService::written(Change outcome, const Call& call, std::string_view name, NotFoundAnswer notFound)
{
    switch (outcome) {
        case Change::Done:
            return word(ok);
        case Change::NotFound:
            return word(notFound == NotFoundAnswer::Nema ? nema : greska);
        case Change::SessionRefused:
            return refusedBySession(call, name);
        case Change::Failed:
            break;
    }
    return word(greska);
}

Reply BackendService::login(Call& call)
{
    auto checked = checkLogin(call);
    if (auto* refused = std::get_if<Reply>(&checked)) return std::move(*refused);
    const Account& account = std::get<LoggedIn>(checked).account;
    const Counters& c = account.counters;
    std::string body = std::to_string(c.coins);
    for (const StockColumn& stock : stockColumns) body += '|' + std::to_string(c.*stock.field);
    for (const std::int64_t value : {c.level, c.xp, account.avatar}) body += '|' + std::to_string(value);
    return Reply{std::move(body), "data"};
}

Reply BackendService::openSession(Call& call)
{
    auto checked = checkLogin(call);
    if (auto* refused = std::get_if<Reply>(&checked)) return std::move(*refused);
    std::string token = servers::randomHex(tokenDigits / 2);
    const std::int64_t now = now_();
    if (storage_.createSession(std::get<LoggedIn>(checked).name, servers::sha256Hex(token), now + sessionSeconds, now) !=
        Change::Done)
        return word(greska);
    return Reply{std::move(token), "session"};
}

Reply BackendService::hubTicket(Call& call)
{
    const std::string_view name = call.accountName("ID");
    call.inSession();
    if (!sessionTakes(call, name)) return word(greska);
    return Reply{tickets_.signHub(name, now_()), "ticket"};
}

// Answers "IMA" when the device has an account and "NEMA" when it has none. A failed lookup
// becomes "Greska", so that it is not taken for a device without an account.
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
    switch (storage_.createAccount(name, *hashed, device, now_(), startingStock_)) {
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
    call.inSession();
    if (!call.valid()) return word(greska);
    return written(storage_.setAvatar(call.sessionUse(name, now_()), avatar), call, name, NotFoundAnswer::Greska);
}

Reply BackendService::saveCounters(Call& call)
{
    const std::string_view name = call.accountName("ID");
    Counters counters;
    counters.coins = call.number("c", 0, largestCount);
    for (const StockColumn& stock : stockColumns) counters.*stock.field = call.number(stock.parameter, 0, largestCount);
    counters.level = call.number("xl", 0, largestCount);
    counters.xp = call.number("xp", 0, largestCount);
    // The level stands before the coins in the signed text.
    call.signedOver("h", {name, call.text("xl"), call.text("c")});
    call.inSession();
    if (!call.valid()) return word(greska);
    // Refused too (NotFound) when the level or the XP would go down.
    return written(storage_.saveCounters(call.sessionUse(name, now_()), counters), call, name, NotFoundAnswer::Greska);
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
    // A match score needs the hub's ticket of that match, naming this player; one score per ticket.
    std::optional<servers::MatchTicket> ticket;
    std::string_view ticketMac;
    if (*board == Board::Match) {
        const auto text = call.optionalText("mt");
        if (text) ticket = tickets_.readMatch(*text, now_());
        if (!ticket || (ticket->idA != name && ticket->idB != name)) return word(greska);
        ticketMac = text->substr(text->rfind('|') + 1);
    }
    // A match result is a win (1) or a loss (0); a single-player game ends at a level from 1 on.
    if (*board == Board::Match && second > 1) return word(greska);
    if (*board == Board::Single && (second < 1 || second > highestLevel)) return word(greska);
    const std::int64_t largest = *board == Board::Single ? largestSingleScore(second) : largestMatchScore(ticket->start);
    if (points > largest) return word(greska);
    call.inSession();
    if (!call.valid()) return word(greska);
    const std::int64_t now = now_();
    const Change outcome = storage_.addScore(call.sessionUse(name, now), *board, language, points, second, now, ticketMac);
    return written(outcome, call, name, NotFoundAnswer::Greska);
}

std::int64_t BackendService::largestSingleScore(std::int64_t level)
{
    // Every level up to the one the game ended at, completed with the most seconds left, which count
    // into points plus one. A level first shows 60 s, then 5 fewer a level down to 30, 2 fewer down
    // to 20, 1 fewer down to 10, then 10.
    std::int64_t largest = 0;
    std::int64_t seconds = 60;
    std::int64_t step = 5;
    for (std::int64_t l = 1; l <= level; ++l) {
        largest += boardPoints + seconds + 1;
        if (seconds > 10) seconds -= step;
        if (seconds == 30) step = 2;
        if (seconds == 20) step = 1;
    }
    return largest;
}

std::int64_t BackendService::largestMatchScore(std::int64_t matchStart) const
{
    // Three won rounds with the largest bonus, two lost rounds with every word but the last, and a
    // drawn round for every round clock that fits into the time since the match started.
    const std::int64_t draws = std::max<std::int64_t>(0, now_() - matchStart) / roundSeconds;
    return 3 * (boardPoints + roundBonus) + 2 * boardPoints + draws * boardPoints;
}

// Shared by both leaderboard paths, so they refuse the same input and ask the storage for the same
// thing.
std::optional<BackendService::BoardQuery> BackendService::boardQuery(Call& call)
{
    // Unsigned, and open to guests too, whose ids are not account names: any clean id will do.
    const std::string_view id = call.text("ID");
    const auto board = boardFromLetter(call.text("T"));
    const auto period = periodFromLetter(call.text("P"));
    const std::string_view language = call.text("Jz");
    if (!call.valid() || !board || !period || !isLanguage(language)) return std::nullopt;
    // The language and id are views of the request's text, so the result must be used while the
    // parsed query still exists, as both callers do.
    return BoardQuery{*board, language, *period, periodStart(*period, now_()), id};
}

Reply BackendService::boardAnswer(const std::optional<Ranking>& ranking)
{
    // A missing ranking is a failure; a ranking without rows is a normal answer.
    if (!ranking) return word(greska);
    // Written in place: the answer is built for every leaderboard read, often on an event loop.
    std::string body;
    // An estimate that spares repeated growth, not a limit: 10 rows reserve 504 bytes, and longer
    // text still fits by growing.
    body.reserve(24 + ranking->rows.size() * 48);
    const auto number = [&body](std::int64_t value) {
        // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run
        // out of room and its end pointer can be used unchecked.
        char digits[24];
        body.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    // The asker's own result comes first, then the row count, then the rows. Own 150 and 2 with
    // one row, ada with 300, 5 and avatar 7, gives "150|2#1#ada|300|5|7".
    if (ranking->own) {
        number(ranking->own->points);
        body += '|';
        number(ranking->own->second);
    } else {
        // The bar stays when the asker has no result, so the first field keeps its two halves: an
        // empty board reads "|#0".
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
    Call call(*parsed, path.substr(1), rawQuery, clientAddress, signature_);
    const auto query = boardQuery(call);
    if (!query) return call.marked(word(greska));
    auto ranking = storage_.rankingAtHand(query->board, query->language, query->period, query->start, query->id);
    if (!ranking) return std::nullopt;
    return boardAnswer(ranking);
}

Reply BackendService::pendingRequests(Call& call)
{
    const std::string_view name = call.accountName("ID");
    call.signedOver("h", {name});
    call.inSession();
    if (!sessionTakes(call, name)) return word(greska);
    return peerList(storage_.pendingRequests(name));
}

Reply BackendService::friendsList(Call& call)
{
    const std::string_view name = call.accountName("ID");
    call.signedOver("h", {name});
    call.inSession();
    if (!sessionTakes(call, name)) return word(greska);
    return peerList(storage_.friends(name));
}

Reply BackendService::requestFriend(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view target = call.accountName("p");
    call.signedOver("h", {name, target});
    call.inSession();
    if (name == target || !call.valid()) return word(greska);
    const std::int64_t now = now_();
    switch (storage_.requestFriendship(call.sessionUse(name, now), target, now)) {
        case FriendRequest::Stored:
            return word(ok);
        case FriendRequest::NoSuchTarget:
            return word(nema);
        case FriendRequest::AlreadyFriends:
            return word(vecPr);
        case FriendRequest::AlreadyRequested:
            return word(imaZah);
        case FriendRequest::SessionRefused:
            return refusedBySession(call, name);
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
    call.inSession();
    if (!call.valid()) return word(greska);
    return written(storage_.acceptRequest(call.sessionUse(name, now_()), requester), call, name, NotFoundAnswer::Nema);
}

Reply BackendService::declineRequest(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view requester = call.accountName("p");
    // The client signs the requester's name alone.
    call.signedOver("h", {requester});
    call.inSession();
    if (!call.valid()) return word(greska);
    return written(storage_.declineRequest(call.sessionUse(name, now_()), requester), call, name, NotFoundAnswer::Nema);
}

Reply BackendService::reportCheat(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view ticketText = call.text("mt");
    const std::string_view reason = call.text("r");
    call.signedOver("h", {name, ticketText});
    if (!call.valid() || !isCheatReason(reason)) return word(greska);
    // The match is one the hub gave this player, and the report names the other player of it.
    const auto ticket = tickets_.readMatch(ticketText, now_());
    if (!ticket || (ticket->idA != name && ticket->idB != name) || ticket->idA == ticket->idB) return word(greska);
    call.inSession();
    if (!call.valid()) return word(greska);
    const std::int64_t now = now_();
    const CheatReport report{ticketText.substr(ticketText.rfind('|') + 1), ticket->room,
        ticket->idA == name ? ticket->idB : ticket->idA, reason, now};
    return written(storage_.reportCheat(call.sessionUse(name, now), report), call, name, NotFoundAnswer::Greska);
}

Reply BackendService::removeFriend(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view other = call.accountName("p");
    call.signedOver("h", {name, other});
    call.inSession();
    if (!call.valid()) return word(greska);
    return written(storage_.removeFriend(call.sessionUse(name, now_()), other), call, name, NotFoundAnswer::Nema);
}

Reply BackendService::reportWord(Call& call)
{
    const std::string_view name = call.accountName("ID");
    const std::string_view reported = call.text("w");
    const std::string_view language = call.text("Jz");
    const std::string_view reason = call.text("r");
    call.signedOver("h", {name, reported, reason});
    call.inSession();
    if (!call.valid() || !isReportReason(reason) || !isWordOf(language, reported)) return word(greska);
    switch (storage_.reportWord(call.sessionUse(name, now_()), language, reported, reason, now_(), reportsPerDay)) {
        case Change::Done:
            return word(ok);
        case Change::NotFound:
            return word(limit);
        case Change::SessionRefused:
            // Marked as every private write's refusal is, so that the outbox drops a resend already applied.
            return refusedBySession(call, name);
        case Change::Failed:
            break;
    }
    return word(greska);
}

}  // namespace tessarion::backend
