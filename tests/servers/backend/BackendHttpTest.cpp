// The real tessarion-backend over HTTP on a loopback port, each test with a fresh database: a SQLite file,
// and a PostgreSQL database of the tests' own server; and two nodes sharing one PostgreSQL database.
#include "BackendProcess.h"
#include "Hashcash.h"
#include "PostgresServer.h"
#include "RawConnection.h"
#include "StoreSessions.h"
#include "TempDir.h"

#include "backend/BackendService.h"
#include "backend/OpenStorage.h"
#include "backend/Signature.h"
#include "common/Digest.h"
#include "common/Tickets.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace tessarion::backend {
namespace {

using test::BackendProcess;
using test::PostgresServer;
using test::RawConnection;
using test::TempDir;

const std::string key = "probni-kljuc";
// A new account's login answer: the default starting stock (100 coins, 2 bombs, 2 ice, 2 earthquakes,
// 3 hints), level 1, no XP, avatar 0.
const std::string newAccount = "100|2|2|2|3|1|0|0";

std::string md5(const std::string& text) { return Signature::md5Hex(text); }
// The key follows the text with no separator, and fields signed together are joined just as
// barely, so their order matters: level 8 and coins 9 sign as "Slon89", not "Slon98".
std::string sign(const std::string& text) { return md5(text + key); }

// Percent-encodes everything but the unreserved characters, as the game does.
std::string enc(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative, which std::isalnum must not be given and which would make
        // the shift below index outside digits. "Č" is the bytes C4 8C and becomes "%C4%8C".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

const char* const tables[] = {"accounts", "scores", "standings", "friends", "friend_requests", "match_scores",
    "sessions", "cheat_reports", "word_reports"};

// Runs sql (statements separated by ";") on the test's database; the rows of the last one as
// "column,column,\n" each.
std::string runSql(const std::string& db, const std::string& sql)
{
    std::string rows;
    if (isPostgresUrl(db)) {
        PGconn* connection = PQconnectdb(db.c_str());
        PGresult* result = PQexec(connection, sql.c_str());
        if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
            ADD_FAILURE() << PQresultErrorMessage(result);
        for (int row = 0; row < PQntuples(result); ++row) {
            for (int column = 0; column < PQnfields(result); ++column)
                rows += std::string(PQgetisnull(result, row, column) ? "NULL" : PQgetvalue(result, row, column)) + ",";
            rows += "\n";
        }
        PQclear(result);
        PQfinish(connection);
        return rows;
    }
    sqlite3* connection = nullptr;
    sqlite3_open_v2(db.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr);
    char* error = nullptr;
    const int code = sqlite3_exec(
        connection, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            for (int i = 0; i < columns; ++i) text += std::string(values[i] ? values[i] : "NULL") + ",";
            text += "\n";
            return 0;
        },
        &rows, &error);
    if (code != SQLITE_OK) ADD_FAILURE() << (error ? error : "sqlite failed");
    sqlite3_free(error);
    sqlite3_close(connection);
    return rows;
}

// Every row of every table, so a test can tell whether a request changed anything.
std::string dumpDatabase(const std::string& db)
{
    std::string dump;
    for (const char* table : tables) {
        // PostgreSQL returns rows in no fixed order.
        const std::string order = isPostgresUrl(db) ? " t ORDER BY t::text" : "";
        dump += runSql(db, std::string("SELECT * FROM ") + table + order) + "--\n";
    }
    return dump;
}

enum class Store { Sqlite,
    Postgres };

class BackendHttp : public ::testing::TestWithParam<Store> {
protected:
    TempDir dir;
    std::string db;  // the SQLite file or the PostgreSQL connection URI
    std::string keyPath = writeKeyFile();
    std::string logPath = dir.file("backend.log");
    std::unique_ptr<BackendProcess> server;
    // The node requests go to; the server unless a test picks another.
    BackendProcess* via = nullptr;

    void SetUp() override
    {
        if (GetParam() == Store::Postgres) {
            std::string whyNot;
            PostgresServer* postgres = PostgresServer::shared(whyNot);
            // GTEST_SKIP returns from here with server still null. TearDown runs even so, which is
            // why it tests for that first.
            if (!postgres) GTEST_SKIP() << "skipped: " << whyNot;
            db = postgres->newDatabase();
        } else {
            db = dir.file("backend.sqlite");
        }
        server = start();
    }

    // A node on the test's database; a few workers (each with its own database connection) are plenty.
    std::unique_ptr<BackendProcess> start(std::vector<std::string> extraArgs = {}, const std::string& log = {})
    {
        extraArgs.insert(extraArgs.begin(), {"--threads", "4"});
        // An empty name means logPath, the one file log() reads. A further node needs a file of
        // its own, or its lines would mix with the first node's.
        return std::make_unique<BackendProcess>(db, keyPath, std::move(extraArgs), log.empty() ? logPath : log);
    }

    // With via unset this dereferences server, so a test that has reset server must start another
    // node or set via before its next request.
    int port() const { return (via ? via : server.get())->port(); }

    std::string writeKeyFile()
    {
        const std::string path = dir.file("key");
        // The temporary stream is closed at the end of this statement, so the whole key is on disk
        // before a server is started. The file ends in a newline while sign uses the bare key, so
        // signatures match only if the server leaves the newline out of the key.
        std::ofstream(path) << key << "\n";
        return path;
    }

    // The server must end cleanly, which also fails the test on a sanitizer report from the server.
    void TearDown() override
    {
        // Null after a skipped SetUp, and also when a test has stopped the node itself and reset
        // it to keep this check from running on it.
        if (!server) return;
        const int status = server->stop(SIGTERM);
        // The exit code means something only when WIFEXITED holds, hence the order. A server ended
        // by a signal fails here just as one with a nonzero code does.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "server exit status " << status << "\n"
                                                                   << log();
    }

    void restart(std::vector<std::string> extraArgs = {})
    {
        // Dropped first on purpose: in a plain assignment start() would run before the old object
        // is destroyed, and two nodes could share the database file and the log for a while. The
        // database stays, so accounts made before a restart are still there after it.
        server.reset();
        server = start(std::move(extraArgs));
    }

    httplib::Result fetch(const std::string& target) const
    {
        httplib::Client client("127.0.0.1", port());
        // Targets arrive here already encoded, and malformed ones such as "ID=Sl%G0n" have to
        // reach the server exactly as written.
        client.set_url_encode(false);
        client.set_connection_timeout(std::chrono::seconds(5));
        client.set_read_timeout(std::chrono::seconds(10));
        return client.Get(target);
    }

    // The loopback address requests come from; the server sees each one as another client.
    std::string from = "127.0.0.1";
    // An X-Forwarded-For header to send, as a reverse proxy does.
    std::string forwardedFor;

    // The body of a GET, or "<failed>" when no 200 answer came.
    std::string get(const std::string& target) const
    {
        // The plain client is enough for the default address without a header. Otherwise the
        // request is written by hand over a connection bound to the chosen source address.
        if (from != "127.0.0.1" || !forwardedFor.empty()) {
            RawConnection connection(port(), from);
            const std::string header = forwardedFor.empty() ? "" : "X-Forwarded-For: " + forwardedFor + "\r\n";
            // Asking the server to close the connection is what lets readUntilClosed find the end
            // of the answer.
            connection.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + header + "\r\n");
            const std::string answer = connection.readUntilClosed();
            const std::size_t bodyAt = answer.find("\r\n\r\n");
            // rfind with position 0 matches only at the very start, so this is a prefix test. An
            // answer cut off before the blank line that ends the headers counts as failed too.
            if (answer.rfind("HTTP/1.1 200 ", 0) != 0 || bodyAt == std::string::npos) return "<failed>";
            return answer.substr(bodyAt + 4);
        }
        const auto result = fetch(target);
        if (!result || result->status != 200) return "<failed>";
        return result->body;
    }

    // The answer to target and why it was refused ("Greska/used"), or the answer alone when it says no reason.
    std::string answerAndRefusal(const std::string& target) const
    {
        const auto result = fetch(target);
        if (!result || result->status != 200) return "<failed>";
        const std::string why = result->get_header_value("X-Tessarion-Refused");
        return why.empty() ? result->body : result->body + "/" + why;
    }

    // The server is never sent the password itself, only this digest of it. The digest then
    // becomes part of the signed text in create and login.
    static std::string digest(const std::string& password) { return sign(password); }

    std::string deviceCheck(const std::string& device)
    {
        return get("/provjeraDeviceID.php?dID=" + enc(device) + "&h=" + sign(device));
    }
    // A new account; once made, it also opens a session for it, as the game does. proof: the
    // challenge's keys ("&pw=...&pn=..."), or none.
    std::string create(const std::string& name, const std::string& password, const std::string& device,
        const std::string& proof = "")
    {
        const std::string s = digest(password);
        const std::string answer = get("/addNewUser.php?ID=" + enc(name) + "&Sif=" + s + "&dID=" + enc(device) +
            "&H=" + sign(name + s) + proof);
        if (answer == "OK") openSession(name, password);
        return answer;
    }
    static std::string proofOf(const std::string& challenge, const std::string& nonce)
    {
        return "&pw=" + enc(challenge) + "&pn=" + nonce;
    }
    // A sign-up with a challenge of its own, solved.
    std::string signUp(const std::string& name, const std::string& password, const std::string& device)
    {
        const std::string challenge = get("/getIzazov.php");
        return create(name, password, device, proofOf(challenge, test::solveChallenge(challenge)));
    }
    std::string sessionRequest(const std::string& name, const std::string& password, const std::string& device = "d")
    {
        const std::string s = digest(password);
        return get("/getSesija.php?ID=" + enc(name) + "&Sif=" + s + "&dID=" + enc(device) + "&H=" + sign(name + s));
    }
    // Opens a session and makes it the one the name's private requests carry from now on.
    void openSession(const std::string& name, const std::string& password)
    {
        const std::string token = sessionRequest(name, password);
        ASSERT_EQ(token.size(), 64u) << token;
        // The flood test signs up from several threads at once.
        const std::lock_guard<std::mutex> lock(sessionsGuard);
        sessions[name] = Session{token, 0};
    }
    std::mutex sessionsGuard;

    struct Session {
        std::string token;
        std::int64_t sequence = 0;
    };
    // The open session of each account name; private requests of a name carry its session.
    std::map<std::string, Session> sessions;

    // target ("/script.php?query") with the session tail the game adds: the token, the next sequence
    // number and the token-keyed signature of everything before it. Without a session, target as it is.
    std::string withSession(const std::string& name, const std::string& target)
    {
        const auto open = sessions.find(name);
        if (open == sessions.end()) return target;
        Session& session = open->second;
        const std::string tail = target + "&t=" + session.token + "&n=" + std::to_string(++session.sequence);
        return tail + "&hs=" + servers::hmacSha256Hex(session.token, tail.substr(1));
    }
    std::string privateGet(const std::string& name, const std::string& target) { return get(withSession(name, target)); }

    // A match ticket as the hub signs it, for a match of name that started a minute ago.
    std::string matchTicket(const std::string& name)
    {
        const std::int64_t start = BackendService::systemUnixSeconds() - 60;
        return servers::Tickets(test::testServerSecret).signMatch("room" + std::to_string(++rooms), name, "Rival", start);
    }
    int rooms = 0;
    // device: the optional dID after Sif (none when nothing).
    std::string login(const std::string& name, const std::string& password, std::optional<std::string> device = {})
    {
        const std::string s = digest(password);
        const std::string dID = device ? "&dID=" + enc(*device) : "";
        return get("/getDataNovi.php?ID=" + enc(name) + "&Sif=" + s + dID + "&H=" + sign(name + s));
    }
    std::string avatar(const std::string& name, int number)
    {
        return privateGet(name, "/ubaciSliku.php?ID=" + enc(name) + "&s=0" + std::to_string(number) + "&h=" + sign(name));
    }
    std::string counters(const std::string& name, std::array<int, 7> c)
    {
        const auto n = [&](int i) { return std::to_string(c[static_cast<std::size_t>(i)]); };
        return privateGet(name, "/addDataNovi.php?ID=" + enc(name) + "&c=" + n(0) + "&b=" + n(1) + "&l=" + n(2) + "&z=" + n(3) + "&p=" + n(4) + "&xl=" + n(5) + "&xp=" + n(6) + "&h=" + sign(name + n(5) + n(0)));
    }
    // A score; a match score carries a fresh ticket of a match of name unless one is given.
    std::string score(const std::string& name, char table, int points, int second, const std::string& language,
        std::optional<std::string> ticket = std::nullopt)
    {
        const std::string p = "0" + std::to_string(points);
        std::string target = "/addPoeni.php?ID=" + enc(name) + "&T=" + table + "&P=" + p + "&Pb=0" + std::to_string(second) + "&H=" + sign(name + p) + "&Jz=" + language;
        if (table == 'm') target += "&mt=" + enc(ticket.value_or(matchTicket(name)));
        return privateGet(name, target);
    }
    std::string board(const std::string& id, char table, char period, const std::string& language)
    {
        return get("/getPoeni.php?ID=" + enc(id) + "&T=" + table + "&P=" + period + "&Jz=" + language);
    }
    // One of the friend scripts that take ID and p; signed over ID + p unless signedText is given.
    std::string friendCall(const std::string& script, const std::string& id, const std::string& other,
        std::optional<std::string> signedText = std::nullopt)
    {
        return privateGet(id, "/" + script + "?ID=" + enc(id) + "&p=" + enc(other) + "&h=" + sign(signedText.value_or(id + other)));
    }
    // A report of word (stored form, as the game sends it) of language for reason, signed over ID + w + r
    // unless signedText is given.
    std::string report(const std::string& id, const std::string& word, const std::string& language,
        const std::string& reason, std::optional<std::string> signedText = std::nullopt)
    {
        return privateGet(id, "/prijaviRijec.php?ID=" + enc(id) + "&w=" + enc(word) + "&Jz=" + language + "&r=" + reason + "&h=" + sign(signedText.value_or(id + word + reason)));
    }
    std::string listCall(const std::string& script, const std::string& id)
    {
        return privateGet(id, "/" + script + "?ID=" + enc(id) + "&h=" + sign(id));
    }

    std::string log() const
    {
        std::ifstream file(logPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_P(BackendHttp, AccountsFromCreationToLogin)
{
    EXPECT_EQ(deviceCheck("device-1"), "NEMA");
    EXPECT_EQ(create("Slon", "lozinka", "device-1"), "OK");
    EXPECT_EQ(deviceCheck("device-1"), "IMA");
    EXPECT_EQ(create("Slon", "druga", "device-2"), "ZAUZETO");
    // A name beyond ASCII travels percent-encoded and is signed as it is.
    EXPECT_EQ(create("Čavka m", "lozinka", "device-3"), "OK");
    EXPECT_EQ(login("Čavka m", "lozinka"), newAccount);

    EXPECT_EQ(login("Slon", "lozinka"), newAccount);
    EXPECT_EQ(login("Slon", "pogresna"), "NEMA");
    EXPECT_EQ(login("Nepoznat", "lozinka"), "NEMA");

    EXPECT_EQ(counters("Slon", {12, 1, 0, 3, 2, 4, 350}), "OK");
    EXPECT_EQ(avatar("Slon", 7), "OK");
    EXPECT_EQ(login("Slon", "lozinka"), "12|1|0|3|2|4|350|7");
    EXPECT_EQ(avatar("Slon", 0), "OK");
    EXPECT_EQ(avatar("Slon", 12), "OK");
    EXPECT_EQ(login("Slon", "lozinka"), "12|1|0|3|2|4|350|12");
    EXPECT_EQ(avatar("Nepoznat", 3), "Greska");
    EXPECT_EQ(counters("Nepoznat", {1, 1, 1, 1, 1, 1, 1}), "Greska");

    // The operator's starting stock goes to the accounts made from then on; earlier ones keep theirs.
    restart({"--start-coins", "7", "--start-bombs", "1", "--start-ice", "0", "--start-earthquakes", "4", "--start-hints", "9"});
    EXPECT_EQ(create("Sova", "lozinka", "device-4"), "OK");
    EXPECT_EQ(login("Sova", "lozinka"), "7|1|0|4|9|1|0|0");
    EXPECT_EQ(login("Čavka m", "lozinka"), newAccount);

    // The password digest is stored only as an argon2id string, and the log never shows it or a
    // signature.
    const std::string dump = dumpDatabase(db);
    EXPECT_EQ(dump.find(digest("lozinka")), std::string::npos);
    EXPECT_NE(dump.find("$argon2id$"), std::string::npos);
    const std::string lines = log();
    EXPECT_NE(lines.find("/getDataNovi.php NEMA"), std::string::npos) << lines;
    EXPECT_EQ(lines.find(digest("lozinka")), std::string::npos);
    EXPECT_EQ(lines.find(sign("Slon")), std::string::npos);
}

TEST_P(BackendHttp, AHashOfAnotherCostIsRenewedAtTheNextLogin)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    EXPECT_NE(dumpDatabase(db).find("$argon2id$v=19$m=8,t=1,"), std::string::npos);
    restart({"--hash-ops", "2"});
    EXPECT_EQ(login("Slon", "lozinka"), newAccount);
    EXPECT_NE(dumpDatabase(db).find("$argon2id$v=19$m=8,t=2,"), std::string::npos);
    EXPECT_EQ(login("Slon", "lozinka"), newAccount);
    EXPECT_EQ(login("Slon", "pogresna"), "NEMA");
}

TEST_P(BackendHttp, LeaderboardsOfBothTablesInTheFourPeriods)
{
    // A result from 40 days ago counts for all time only. It is written before the server starts.
    server.reset();
    {
        auto opened = openStorage(db, 1);
        ASSERT_TRUE(opened) << opened.error();
        const std::unique_ptr<Storage>& store = *opened;
        const std::int64_t longAgo = BackendService::systemUnixSeconds() - 40 * 86400;
        ASSERT_EQ(store->createAccount("Vuk", "unused", "device-v", longAgo, {}), Creation::Created);
        test::StoreSessions sessions(*store, longAgo);
        ASSERT_EQ(store->addScore(sessions.use("Vuk"), Board::Single, "nj", 900, 20, longAgo), Change::Done);
        ASSERT_EQ(store->addScore(sessions.use("Vuk"), Board::Match, "nj", 500, 1, longAgo), Change::Done);
    }
    restart();
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    ASSERT_EQ(create("Sova", "lozinka", "d2"), "OK");
    ASSERT_EQ(avatar("Slon", 7), "OK");
    ASSERT_EQ(avatar("Sova", 3), "OK");

    // Slon's game over at level 12 with 340 points in German, and a weaker one that is not his best.
    EXPECT_EQ(score("Slon", 's', 340, 12, "nj"), "OK");
    EXPECT_EQ(score("Slon", 's', 100, 13, "nj"), "OK");
    EXPECT_EQ(score("Sova", 's', 120, 14, "nj"), "OK");
    EXPECT_EQ(score("Sova", 's', 800, 16, "en"), "OK");  // another language's board
    for (const char period : {'d', 's', 'm'}) {
        EXPECT_EQ(board("Sova", 's', period, "nj"), "120|14#2#Slon|340|12|7#Sova|120|14|3") << period;
    }
    EXPECT_EQ(board("Sova", 's', 'u', "nj"), "120|14#3#Vuk|900|20|0#Slon|340|12|7#Sova|120|14|3");

    // Matches: a win and a loss with 0 points add up; the second figure counts the wins.
    EXPECT_EQ(score("Slon", 'm', 50, 1, "nj"), "OK");
    EXPECT_EQ(score("Slon", 'm', 0, 0, "nj"), "OK");
    EXPECT_EQ(score("Sova", 'm', 20, 0, "nj"), "OK");
    EXPECT_EQ(board("Slon", 'm', 'd', "nj"), "50|1#2#Slon|50|1|7#Sova|20|0|3");
    EXPECT_EQ(board("Slon", 'm', 'u', "nj"), "50|1#3#Vuk|500|1|0#Slon|50|1|7#Sova|20|0|3");

    // A player (or guest) without a result gets empty own points; an empty board has no rows.
    EXPECT_EQ(board("gst_Gost12.5", 'm', 'd', "nj"), "|#2#Slon|50|1|7#Sova|20|0|3");
    EXPECT_EQ(board("Vuk", 'm', 'd', "nj"), "|#2#Slon|50|1|7#Sova|20|0|3");
    EXPECT_EQ(board("Slon", 's', 'd', "fr"), "|#0");
}

TEST_P(BackendHttp, ALeaderboardReadAgainShowsEveryWriteSinceTheLastRead)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    ASSERT_EQ(create("Sova", "lozinka", "d2"), "OK");
    ASSERT_EQ(score("Slon", 's', 340, 12, "en"), "OK");
    ASSERT_EQ(score("Slon", 'm', 50, 1, "en"), "OK");
    // Every board below is read before and after something changes it, so an answer remembered
    // from the first read would fail the second.
    EXPECT_EQ(board("Sova", 's', 'd', "en"), "|#1#Slon|340|12|0");
    EXPECT_EQ(board("Slon", 'm', 'u', "en"), "50|1#1#Slon|50|1|0");
    EXPECT_EQ(board("gst_Gost", 's', 'u', "en"), "|#1#Slon|340|12|0");
    // Each write changes what was just read: the reader's own result, the rows, an avatar in them.
    ASSERT_EQ(score("Sova", 's', 120, 14, "en"), "OK");
    EXPECT_EQ(board("Sova", 's', 'd', "en"), "120|14#2#Slon|340|12|0#Sova|120|14|0");
    ASSERT_EQ(score("Slon", 'm', 20, 0, "en"), "OK");
    // 50 and 20 points add up to 70, while the lost match leaves the wins at 1.
    EXPECT_EQ(board("Slon", 'm', 'u', "en"), "70|1#1#Slon|70|1|0");
    ASSERT_EQ(avatar("Slon", 7), "OK");
    EXPECT_EQ(board("gst_Gost", 's', 'u', "en"), "|#2#Slon|340|12|7#Sova|120|14|0");
    EXPECT_EQ(board("Sova", 's', 'd', "en"), "120|14#2#Slon|340|12|7#Sova|120|14|0");
    EXPECT_EQ(board("Sova", 's', 'd', "fr"), "|#0");
}

TEST_P(BackendHttp, WordReportsAreKeptOncePerAccountWithinADaysLimitAndBadOnesChangeNothing)
{
    ASSERT_EQ(create("Slon", "a1b2c3", "d1"), "OK");
    ASSERT_EQ(create("Sova", "a1b2c3", "d2"), "OK");
    EXPECT_EQ(report("Slon", "HOUSE", "en", "uvredljiva"), "OK");
    EXPECT_EQ(report("Slon", "HOUSE", "en", "nijeRijec"), "OK") << "a word again: kept once";
    EXPECT_EQ(report("Sova", "HOUSE", "en", "nijeRijec"), "OK");
    EXPECT_EQ(report("Sova", "\xD0\x89\xD0\xA3\xD0\x91\xD0\x90\xD0\x92", "sr", "uvredljiva"), "OK");  // ЉУБАВ
    EXPECT_EQ(report("Sova", "2O\xC5\xBD"
                             "A",
                  "hr", "nijeRijec"),
        "OK");  // NJ O Ž A
    EXPECT_EQ(runSql(db, "SELECT a.name, r.lang, r.word, r.reason FROM word_reports r JOIN accounts a ON a.id = r.account "
                         "ORDER BY a.name, r.lang, r.word"),
        "Slon,en,HOUSE,uvredljiva,\nSova,en,HOUSE,nijeRijec,\nSova,hr,2O\xC5\xBD"
        "A,nijeRijec,\n"
        "Sova,sr,\xD0\x89\xD0\xA3\xD0\x91\xD0\x90\xD0\x92,uvredljiva,\n");

    // Refused whole, with nothing kept: no session, a wrong signature, and input no board can hold.
    const auto reports = [&] { return runSql(db, "SELECT account, lang, word, reason FROM word_reports ORDER BY account, lang, word"); };
    const std::string before = reports();
    EXPECT_EQ(get("/prijaviRijec.php?ID=Slon&w=GARDEN&Jz=en&r=uvredljiva&h=" + sign("SlonGARDENuvredljiva")), "Greska")
        << "no session";
    EXPECT_EQ(report("Slon", "GARDEN", "en", "uvredljiva", "SlonGARDEN"), "Greska") << "signed over less";
    const struct {
        const char *word, *language, *reason, *why;
    } bad[] = {
        {"GARDEN", "en", "ruzna", "an unknown reason"},
        {"GARDEN", "xx", "uvredljiva", "an unknown language"},
        {"garden", "en", "uvredljiva", "lower case"},
        {"GAR", "en", "uvredljiva", "too short"},
        {"GARDENERSS", "en", "uvredljiva", "too long"},
        {"QUIZ", "hr", "uvredljiva", "letters of another language"},
        {"HOUSE", "sr", "uvredljiva", "Latin letters as Serbian"},
        {"GAR\xC3", "en", "uvredljiva", "broken UTF-8"},
        {"GAR|DEN", "en", "uvredljiva", "a separator"},
    };
    for (const auto& b : bad)
        EXPECT_EQ(report("Slon", b.word, b.language, b.reason), "Greska") << b.why;
    EXPECT_EQ(reports(), before);

    // Five a day: Slon's sixth word is refused, a word it reported before still answers OK, and a day
    // later it may report again.
    for (const char* word : {"TABLE", "CHAIR", "SPOON", "GARDENERS"})
        EXPECT_EQ(report("Slon", word, "en", "nijeRijec"), "OK") << word;
    EXPECT_EQ(report("Slon", "PLATE", "en", "nijeRijec"), "Limit");
    EXPECT_EQ(report("Slon", "TABLE", "en", "uvredljiva"), "OK");
    EXPECT_EQ(report("Sova", "PLATE", "en", "nijeRijec"), "OK") << "the limit is each account's";
    EXPECT_EQ(runSql(db, "SELECT count(*) FROM word_reports WHERE word = 'PLATE'"), "1,\n");
    runSql(db, "UPDATE word_reports SET at = at - 86401");
    EXPECT_EQ(report("Slon", "PLATE", "en", "nijeRijec"), "OK");
    // The same request again (a resend of the game's outbox) is told apart as one already applied.
    const std::string sent = withSession("Slon", "/prijaviRijec.php?ID=Slon&w=MOUSE&Jz=en&r=uvredljiva&h=" + sign("SlonMOUSEuvredljiva"));
    EXPECT_EQ(get(sent), "OK");
    EXPECT_EQ(answerAndRefusal(sent), "Greska/used");
}

TEST_P(BackendHttp, FriendRequestsAndFriendsWithEveryAnswer)
{
    ASSERT_EQ(create("Slon", "a1b2c3", "d1"), "OK");
    ASSERT_EQ(create("Sova", "a1b2c3", "d2"), "OK");
    ASSERT_EQ(create("Lisica", "a1b2c3", "d3"), "OK");
    ASSERT_EQ(avatar("Slon", 7), "OK");
    ASSERT_EQ(avatar("Lisica", 12), "OK");

    EXPECT_EQ(listCall("skiniZahtjev.php", "Sova"), "NEMA");
    EXPECT_EQ(friendCall("dodajPrijatelja.php", "Slon", "Sova"), "OK");
    EXPECT_EQ(friendCall("dodajPrijatelja.php", "Slon", "Sova"), "ImaZah");
    // A pending request blocks one in the opposite direction as well.
    EXPECT_EQ(friendCall("dodajPrijatelja.php", "Sova", "Slon"), "ImaZah");
    EXPECT_EQ(friendCall("dodajPrijatelja.php", "Slon", "Nepostoji"), "NEMA");
    EXPECT_EQ(friendCall("dodajPrijatelja.php", "Slon", "Slon"), "Greska");
    EXPECT_EQ(friendCall("dodajPrijatelja.php", "Lisica", "Sova"), "OK");
    // Requests are listed in the order they were made; by name Lisica would come first.
    EXPECT_EQ(listCall("skiniZahtjev.php", "Sova"), "Slon#7|Lisica#12|");

    // The one who accepts comes first and the requester second, the reverse of the call that made
    // the request. The friendship then shows in both lists.
    EXPECT_EQ(friendCall("ubaciUPrijatelje.php", "Sova", "Slon"), "OK");
    EXPECT_EQ(friendCall("ubaciUPrijatelje.php", "Sova", "Slon"), "NEMA") << "the request is gone";
    EXPECT_EQ(listCall("listaPrijatelja.php", "Sova"), "Slon#7|");
    EXPECT_EQ(listCall("listaPrijatelja.php", "Slon"), "Sova#0|");
    EXPECT_EQ(friendCall("dodajPrijatelja.php", "Slon", "Sova"), "VecPr");
    EXPECT_EQ(listCall("skiniZahtjev.php", "Sova"), "Lisica#12|");

    // A decline is signed over the requester alone; signed the usual way it is refused.
    EXPECT_EQ(friendCall("izbrisiZahtjev.php", "Sova", "Lisica"), "Greska");
    EXPECT_EQ(friendCall("izbrisiZahtjev.php", "Sova", "Lisica", "Lisica"), "OK");
    EXPECT_EQ(listCall("skiniZahtjev.php", "Sova"), "NEMA");
    EXPECT_EQ(friendCall("izbrisiZahtjev.php", "Sova", "Lisica", "Lisica"), "NEMA");
    // Nobody can accept a request that was never made.
    EXPECT_EQ(friendCall("ubaciUPrijatelje.php", "Lisica", "Slon"), "NEMA");
    EXPECT_EQ(listCall("listaPrijatelja.php", "Lisica"), "NEMA");

    // One side is enough to end a friendship, and it disappears from both lists.
    EXPECT_EQ(friendCall("brisiPrijatelja.php", "Slon", "Sova"), "OK");
    EXPECT_EQ(listCall("listaPrijatelja.php", "Sova"), "NEMA");
    EXPECT_EQ(listCall("listaPrijatelja.php", "Slon"), "NEMA");
    EXPECT_EQ(friendCall("brisiPrijatelja.php", "Slon", "Sova"), "NEMA");
}

TEST_P(BackendHttp, BadInputIsAnsweredGreskaAndChangesNothing)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    // Names holding SQL are only ever data: one short enough to be a name is stored as it is.
    const std::string sqlName = "x'OR'1'='1";
    ASSERT_EQ(create(sqlName, "lozinka", "d2"), "OK");
    EXPECT_EQ(login(sqlName, "lozinka"), newAccount);
    EXPECT_EQ(login("Slon", "lozinka"), newAccount);

    const std::string s = digest("lozinka");
    const std::string longValue(300, 'd');
    const std::string injection = "Robert'); DROP TABLE accounts;--";
    const std::pair<const char*, std::string> cases[] = {
        {"wrong signature", "/addDataNovi.php?ID=Slon&c=9&b=9&l=9&z=9&p=9&xl=9&xp=9&h=" + sign("Slon99x")},
        {"signature of another key", "/addDataNovi.php?ID=Slon&c=9&b=9&l=9&z=9&p=9&xl=9&xp=9&h=" + md5("Slon99other")},
        {"missing signature", "/addDataNovi.php?ID=Slon&c=9&b=9&l=9&z=9&p=9&xl=9&xp=9"},
        {"upper-case signature", "/ubaciSliku.php?ID=Slon&s=05&h=" + [] {
             std::string h = sign("Slon");
             for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             return h;
         }()},
        {"signature over the coins before the level", "/addDataNovi.php?ID=Slon&c=9&b=9&l=9&z=9&p=9&xl=8&xp=9&h=" + sign("Slon98")},
        {"SQL in an over-long name", "/addNewUser.php?ID=" + enc(injection) + "&Sif=" + s + "&dID=x&H=" + sign(injection + s)},
        {"name with '|'", "/addNewUser.php?ID=" + enc("Sl|on") + "&Sif=" + s + "&dID=x&H=" + sign("Sl|on" + s)},
        {"name with a hub marker", "/addNewUser.php?ID=" + enc("__SUB__") + "&Sif=" + s + "&dID=x&H=" + sign("__SUB__" + s)},
        {"name with a line break", "/addNewUser.php?ID=Ab%0Acd&Sif=" + s + "&dID=x&H=" + sign("Ab\ncd" + s)},
        {"two-letter name", "/addNewUser.php?ID=Ab&Sif=" + s + "&dID=x&H=" + sign("Ab" + s)},
        {"digest that is not MD5 hex", "/addNewUser.php?ID=Novi&Sif=lozinka&dID=x&H=" + sign("Novilozinka")},
        {"over-long device", "/addNewUser.php?ID=Novi&Sif=" + s + "&dID=" + longValue + "&H=" + sign("Novi" + s)},
        {"missing key", "/addNewUser.php?ID=Novi&Sif=" + s + "&H=" + sign("Novi" + s)},
        {"points not a number", "/addPoeni.php?ID=Slon&T=s&P=0abc&Pb=01&H=" + sign("Slon0abc") + "&Jz=en"},
        {"points with a fraction", "/addPoeni.php?ID=Slon&T=s&P=012.5&Pb=01&H=" + sign("Slon012.5") + "&Jz=en"},
        {"negative points", "/addPoeni.php?ID=Slon&T=s&P=-5&Pb=01&H=" + sign("Slon-5") + "&Jz=en"},
        {"empty second value", "/addPoeni.php?ID=Slon&T=s&P=05&Pb=&H=" + sign("Slon05") + "&Jz=en"},
        {"unknown table", "/addPoeni.php?ID=Slon&T=x&P=05&Pb=01&H=" + sign("Slon05") + "&Jz=en"},
        {"unknown language", "/addPoeni.php?ID=Slon&T=s&P=05&Pb=01&H=" + sign("Slon05") + "&Jz=de"},
        {"match result that is no win or loss", "/addPoeni.php?ID=Slon&T=m&P=05&Pb=02&H=" + sign("Slon05") + "&Jz=en"},
        {"score for no account", "/addPoeni.php?ID=Nepoznat&T=s&P=05&Pb=01&H=" + sign("Nepoznat05") + "&Jz=en"},
        {"negative counter", "/addDataNovi.php?ID=Slon&c=-1&b=9&l=9&z=9&p=9&xl=9&xp=9&h=" + sign("Slon9-1")},
        {"avatar not a number", "/ubaciSliku.php?ID=Slon&s=0x&h=" + sign("Slon")},
        {"broken percent-encoding", "/ubaciSliku.php?ID=Sl%G0n&s=05&h=" + sign("Slon")},
        {"percent at the end", "/ubaciSliku.php?ID=Slon&s=05&h=" + sign("Slon") + "%"},
        {"invalid UTF-8", "/ubaciSliku.php?ID=Slo%FF&s=05&h=" + sign("Slo\xFF")},
        {"repeated key", "/ubaciSliku.php?ID=Slon&ID=" + enc(sqlName) + "&s=05&h=" + sign("Slon")},
        {"unknown period", "/getPoeni.php?ID=Slon&T=s&P=x&Jz=en"},
        {"friend request with a bad target", "/dodajPrijatelja.php?ID=Slon&p=a%23b&h=" + sign("Slona#b")},
    };
    const std::string before = dumpDatabase(db);
    // Each carries Slon's session, so it is refused for its own fault.
    for (const auto& [what, target] : cases) EXPECT_EQ(privateGet("Slon", target), "Greska") << what;
    EXPECT_EQ(dumpDatabase(db), before);
    EXPECT_EQ(login("Slon", "lozinka"), newAccount);
}

TEST_P(BackendHttp, PrivateRequestsNeedTheAccountsOwnFreshSession)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    ASSERT_EQ(create("Sova", "lozinka", "d2"), "OK");
    ASSERT_EQ(friendCall("dodajPrijatelja.php", "Sova", "Slon"), "OK");
    EXPECT_EQ(sessionRequest("Slon", "kriva"), "NEMA");
    EXPECT_EQ(sessionRequest("Nepoznat", "lozinka"), "NEMA");

    const std::string save = "/addDataNovi.php?ID=Slon&c=50&b=1&l=1&z=1&p=1&xl=2&xp=10&h=" + sign("Slon250");
    const std::string list = "/skiniZahtjev.php?ID=Slon&h=" + sign("Slon");
    const std::string slon = sessions["Slon"].token;
    const std::string sova = sessions["Sova"].token;
    const std::string unknown(64, '7');
    // target + the tail with the given token and number, signed under signingToken.
    const auto tail = [](const std::string& target, const std::string& token, const std::string& number,
                          const std::string& signingToken) {
        const std::string unsigned_ = target + "&t=" + token + "&n=" + number;
        return unsigned_ + "&hs=" + servers::hmacSha256Hex(signingToken, unsigned_.substr(1));
    };
    const std::string replayed = withSession("Slon", save);
    ASSERT_EQ(get(replayed), "OK");
    const std::string changed = replayed.substr(0, replayed.find("&c=50")) + "&c=99" +
        replayed.substr(replayed.find("&c=50") + 5);
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"no session", save},
        {"no session, list", list},
        {"replayed", replayed},
        {"a field changed under the old signature", changed},
        {"another account's session", tail(save, sova, "50", sova)},
        {"another account's session, list", tail(list, sova, "51", sova)},
        {"a token no login gave", tail(save, unknown, "52", unknown)},
        {"signed under another token", tail(save, slon, "53", sova)},
        {"signature not last", tail(save, slon, "54", slon) + "&x=1"},
        {"sequence number 0", tail(save, slon, "0", slon)},
        {"negative sequence number", tail(save, slon, "-3", slon)},
        {"sequence number not a number", tail(save, slon, "5x", slon)},
        {"empty token", tail(save, "", "55", "")},
        {"token not hex", tail(save, std::string(64, 'g'), "56", std::string(64, 'g'))},
        {"token upper case", tail(save, std::string(64, 'A'), "57", std::string(64, 'A'))},
        {"overlong token", tail(save, slon + "00", "58", slon + "00")},
        {"token cut short", tail(save, slon.substr(0, 63), "59", slon.substr(0, 63))},
        {"missing signature", save + "&t=" + slon + "&n=60"},
        {"empty signature", save + "&t=" + slon + "&n=61&hs="},
    };
    const std::string before = dumpDatabase(db);
    for (const auto& [what, target] : refused) EXPECT_EQ(get(target), "Greska") << what;
    EXPECT_EQ(dumpDatabase(db), before);

    // Numbers may overtake each other on the way: each counts once, within the window below the highest.
    EXPECT_EQ(get(tail(list, slon, "10", slon)), "Sova#0|");
    EXPECT_EQ(get(tail(list, slon, "8", slon)), "Sova#0|");
    EXPECT_EQ(get(tail(list, slon, "8", slon)), "Greska") << "8 again";
    EXPECT_EQ(get(tail(list, slon, "73", slon)), "Sova#0|");
    EXPECT_EQ(get(tail(list, slon, "11", slon)), "Greska") << "fell out of the window";
    EXPECT_EQ(get(tail(list, slon, "12", slon)), "Sova#0|") << "the window's oldest";

    // A write the session refuses says why, so that a game resending it knows whether it was applied: a
    // number the session took (the write that carried it counted), one below the window (the session cannot
    // tell), or no session of the account's. Refusals for the request's own fields say nothing of the
    // session (a field changed under the game's signature is a refused signature).
    const std::string applied = tail(save, slon, "74", slon);
    ASSERT_EQ(get(applied), "OK");
    const std::vector<std::pair<std::string, std::string>> reasons = {
        {applied, "Greska/used"},
        {tail(save, slon, "11", slon), "Greska/too-old"},
        {tail(save, sova, "75", sova), "Greska/session"},
        {tail(save, unknown, "76", unknown), "Greska/session"},
        {tail("/ubaciSliku.php?ID=Slon&s=03&h=" + sign("Slon"), slon, "74", slon), "Greska/used"},
        {tail("/izbrisiZahtjev.php?ID=Slon&p=Sova&h=" + sign("Sova"), slon, "10", slon), "Greska/too-old"},
        {changed, "Greska/signature"},
        {tail(save, slon, "77", sova), "Greska"},
    };
    for (const auto& [target, expected] : reasons) EXPECT_EQ(answerAndRefusal(target), expected) << target;

    // A session that has expired is refused; a new login opens a new one.
    runSql(db, "UPDATE sessions SET expires = 1");
    EXPECT_EQ(get(tail(list, slon, "78", slon)), "Greska");
    EXPECT_EQ(answerAndRefusal(tail(save, slon, "79", slon)), "Greska/session");
    openSession("Slon", "lozinka");
    EXPECT_EQ(listCall("skiniZahtjev.php", "Slon"), "Sova#0|");
    EXPECT_EQ(login("Slon", "lozinka"), "50|1|1|1|1|2|10|0");
}

TEST_P(BackendHttp, ScoresWithinTheRulesOnlyAndOneMatchScorePerTicket)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    const servers::Tickets tickets(test::testServerSecret);
    const std::int64_t now = BackendService::systemUnixSeconds();
    const std::string ticket = tickets.signMatch("sobaA", "Rival", "Slon", now - 100);
    EXPECT_EQ(score("Slon", 'm', 80, 1, "en", ticket), "OK");
    EXPECT_EQ(score("Slon", 'm', 80, 1, "en", ticket), "Greska") << "the same match twice";
    const std::vector<std::pair<std::string, std::string>> refusedTickets = {
        {"none", ""},
        {"of a match of others", tickets.signMatch("sobaB", "Rival", "Vuk", now - 100)},
        {"signed with another secret", servers::Tickets("other").signMatch("sobaC", "Slon", "Rival", now - 100)},
        {"of long ago", tickets.signMatch("sobaD", "Slon", "Rival", now - servers::Tickets::matchTicketSeconds - 120)},
        {"a hub ticket", tickets.signHub("Slon", now)},
        {"not a ticket", std::string(300, 'x')},
    };
    for (const auto& [what, bad] : refusedTickets) EXPECT_EQ(score("Slon", 'm', 10, 0, "en", bad), "Greska") << what;

    // The most a match can give: three won rounds with every tile and 60 s left, two lost rounds of
    // every tile, and a drawn round per 61 s since the start (100 s: one).
    const int mostOfMatch = 3 * (22 + 60) + 2 * 22 + 22;
    EXPECT_EQ(score("Slon", 'm', mostOfMatch + 1, 1, "en", tickets.signMatch("sobaE", "Slon", "Rival", now - 100)), "Greska");
    EXPECT_EQ(score("Slon", 'm', mostOfMatch, 1, "en", tickets.signMatch("sobaF", "Slon", "Rival", now - 100)), "OK");
    // Single player: levels 1 and 2 show 60 and 55 s; each gives its 22 tiles and its seconds plus one.
    const int mostOfTwoLevels = (22 + 61) + (22 + 56);
    EXPECT_EQ(score("Slon", 's', mostOfTwoLevels + 1, 2, "en"), "Greska");
    EXPECT_EQ(score("Slon", 's', mostOfTwoLevels, 2, "en"), "OK");
    EXPECT_EQ(score("Slon", 's', 10, 0, "en"), "Greska") << "no level 0";
    EXPECT_EQ(board("Slon", 'm', 'u', "en"), std::to_string(80 + mostOfMatch) + "|2#1#Slon|" + std::to_string(80 + mostOfMatch) + "|2|0");

    // Level and XP never go down.
    EXPECT_EQ(counters("Slon", {5, 0, 0, 0, 0, 3, 40}), "OK");
    EXPECT_EQ(counters("Slon", {5, 0, 0, 0, 0, 3, 39}), "Greska");
    EXPECT_EQ(counters("Slon", {5, 0, 0, 0, 0, 2, 900}), "Greska");
    EXPECT_EQ(counters("Slon", {6, 0, 0, 0, 0, 4, 0}), "OK");
    EXPECT_EQ(login("Slon", "lozinka"), "6|0|0|0|0|4|0|0");
}

// A player's report of an opponent's impossible claims: kept once per match and reporter, naming the
// match's room and the ticket's other player; anything it cannot be sure of is refused with nothing kept.
TEST_P(BackendHttp, ACheatReportIsKeptOncePerMatchNamingTheRoomAndTheOpponent)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    const servers::Tickets tickets(test::testServerSecret);
    const std::int64_t now = BackendService::systemUnixSeconds();
    const auto report = [&](const std::string& ticket, const std::string& reason, std::optional<std::string> signedText = {}) {
        return privateGet("Slon", "/prijaviVaranje.php?ID=Slon&mt=" + enc(ticket) + "&r=" + enc(reason) + "&h=" + sign(signedText.value_or("Slon" + ticket)));
    };
    const std::string ticket = tickets.signMatch("sobaA", "Rival", "Slon", now - 100);
    const std::string mac = ticket.substr(ticket.rfind('|') + 1);
    const std::string kept = "SELECT match, reporter, room, reported, reason FROM cheat_reports ORDER BY room";
    EXPECT_EQ(report(ticket, "poeni,prerano,bonus"), "OK");
    EXPECT_EQ(runSql(db, kept), mac + ",Slon,sobaA,Rival,poeni,prerano,bonus,\n");
    EXPECT_EQ(report(ticket, "rijec,rijec,rijec"), "OK") << "a report sent again counts once";
    EXPECT_EQ(runSql(db, kept), mac + ",Slon,sobaA,Rival,poeni,prerano,bonus,\n");

    const std::string before = dumpDatabase(db);
    const std::string other = tickets.signMatch("sobaB", "Slon", "Vuk", now - 100);
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"a match of others", report(tickets.signMatch("sobaC", "Rival", "Vuk", now - 100), "poeni")},
        {"a ticket signed with another secret", report(servers::Tickets("other").signMatch("sobaD", "Slon", "Vuk", now - 100), "poeni")},
        {"a match of long ago", report(tickets.signMatch("sobaE", "Slon", "Vuk", now - servers::Tickets::matchTicketSeconds - 120), "poeni")},
        {"a hub ticket", report(tickets.signHub("Slon", now), "poeni")},
        {"no ticket", report("", "poeni")},
        {"no reason", report(other, "")},
        {"an unknown reason", report(other, "poeni,hack")},
        {"an empty reason among them", report(other, "poeni,,bonus")},
        {"too many reasons", report(other, "poeni,poeni,poeni,poeni,poeni,poeni,poeni,poeni,poeni")},
        {"a wrong signature", report(other, "poeni", "Slon")},
        {"no session", get("/prijaviVaranje.php?ID=Slon&mt=" + enc(other) + "&r=poeni&h=" + sign("Slon" + other))},
    };
    for (const auto& [what, answer] : refused) EXPECT_EQ(answer, "Greska") << what;
    EXPECT_EQ(dumpDatabase(db), before);
    EXPECT_EQ(report(other, "broj"), "OK") << "the session goes on after the refusals";
    // The same request again (a resend of the game's outbox) is told apart as one already applied.
    const std::string sent = withSession("Slon", "/prijaviVaranje.php?ID=Slon&mt=" + enc(ticket) + "&r=poeni&h=" + sign("Slon" + ticket));
    EXPECT_EQ(get(sent), "OK");
    EXPECT_EQ(answerAndRefusal(sent), "Greska/used");
}

TEST_P(BackendHttp, AHubTicketNamesTheSessionsAccount)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    const std::string ticket = privateGet("Slon", "/getKartu.php?ID=Slon");
    const auto read = servers::Tickets(test::testServerSecret).readHub(ticket, BackendService::systemUnixSeconds());
    ASSERT_TRUE(read) << ticket;
    EXPECT_EQ(read->id, "Slon");
    EXPECT_EQ(get("/getKartu.php?ID=Slon"), "Greska") << "without a session";
    ASSERT_EQ(create("Sova", "lozinka", "d2"), "OK");
    sessions["Sova"] = sessions["Slon"];
    EXPECT_EQ(privateGet("Sova", "/getKartu.php?ID=Sova"), "Greska") << "with another account's session";
}

TEST_P(BackendHttp, RepeatedWrongPasswordsLockTheLoginFromThatAddressOnly)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    ASSERT_EQ(create("Sova", "lozinka", "d2"), "OK");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(login("Slon", "pogresna"), "NEMA") << i;
    // Locked now from here: even the right password is refused without being checked.
    EXPECT_EQ(login("Slon", "lozinka"), "Greska");
    EXPECT_EQ(login("Sova", "lozinka"), newAccount);
    // The owner, from an address that has not failed, is checked and gets in.
    from = "127.0.0.2";
    EXPECT_EQ(login("Slon", "pogresna"), "NEMA");
    EXPECT_EQ(login("Slon", "lozinka"), newAccount);
}

TEST_P(BackendHttp, SignUpsAreLimitedPerAddressAndPerDevice)
{
    restart({"--sign-ups-per-address", "3", "--sign-ups-per-device", "2"});
    EXPECT_EQ(create("Prvi", "lozinka", "d1"), "OK");
    EXPECT_EQ(create("Prvi", "lozinka", "d2"), "ZAUZETO") << "a taken name counts too";
    EXPECT_EQ(create("Drugi", "lozinka", "d3"), "OK");
    EXPECT_EQ(create("Treci", "lozinka", "d4"), "Greska");
    from = "127.0.0.2";
    EXPECT_EQ(create("Treci", "lozinka", "d1"), "OK");
    EXPECT_EQ(create("Cetvrti", "lozinka", "d1"), "Greska") << "device d1 has had its two";
    EXPECT_EQ(create("Cetvrti", "lozinka", "d5"), "OK");
    EXPECT_EQ(login("Treci", "lozinka"), newAccount);
    EXPECT_EQ(login("Cetvrti", "lozinka"), newAccount);
}

TEST_P(BackendHttp, NamesAlikeButForCaseOrCompositionAreOneNameAndInvisibleCodePointsAreRefused)
{
    EXPECT_EQ(create("Vesna", "lozinka", "d1"), "OK");
    EXPECT_EQ(create("VESNA", "lozinka", "d2"), "ZAUZETO");
    EXPECT_EQ(create("C\xCC\x81"
                     "evap",
                  "lozinka", "d3"),
        "OK");  // C and a combining acute
    EXPECT_EQ(create("\xC4\x86"
                     "EVAP",
                  "lozinka", "d4"),
        "ZAUZETO");
    const std::string before = dumpDatabase(db);
    for (const std::string hidden : {"Vic\xE2\x80\x8Bxxx", "\xE2\x80\xAEVicxxx", "Vic\xE2\x81\xA6xxx", "Vic\xC2\xADxxx",
             "Vic\xEE\x80\x80xxx", "\xEF\xBB\xBFVicxxx"}) {
        EXPECT_EQ(create(hidden, "lozinka", "d5"), "Greska") << hidden;
    }
    EXPECT_EQ(dumpDatabase(db), before);
    EXPECT_EQ(create("Vicxxx", "lozinka", "d5"), "OK");
    // Logins and friends go by the exact name.
    EXPECT_EQ(login("Vesna", "lozinka"), newAccount);
    EXPECT_EQ(login("VESNA", "lozinka"), "NEMA");
    EXPECT_EQ(friendCall("dodajPrijatelja.php", "Vicxxx", "VESNA"), "NEMA");
    EXPECT_EQ(friendCall("dodajPrijatelja.php", "Vicxxx", "Vesna"), "OK");
}

TEST_P(BackendHttp, AccountsOfOneKeyFromBeforeKeysAllSurviveTheMigration)
{
    ASSERT_EQ(create("Vesna", "lozinka", "d1"), "OK");
    server.reset();
    // Back to the schema before name keys, with look-alikes that it let in.
    const std::string version = isPostgresUrl(db) ? "UPDATE schema_version SET version = 2" : "PRAGMA user_version = 2";
    runSql(db, "DROP TABLE word_reports; DROP TABLE cheat_reports; DROP TABLE known_logins; DROP INDEX accounts_by_name_key; ALTER TABLE accounts DROP COLUMN name_key; " + version + ";" + "INSERT INTO accounts (name, password, device, created) SELECT n.name, a.password, 'd9', a.created "
                                                                                                                                                                                            "FROM accounts a, (SELECT 'VESNA' AS name UNION ALL SELECT 'vesna' UNION ALL SELECT 'Vic\xE2\x80\x8Bxxx') n "
                                                                                                                                                                                            "WHERE a.name = 'Vesna'");
    server = start();
    const std::string rows = runSql(db, "SELECT id, name_key FROM accounts ORDER BY id");
    // The oldest keeps the key, the later ones get their id after a "|".
    std::istringstream lines(rows);
    std::string line;
    std::vector<std::string> keys;
    while (std::getline(lines, line)) {
        const std::string id = line.substr(0, line.find(','));
        const std::string key = line.substr(line.find(',') + 1, line.size() - line.find(',') - 2);
        keys.push_back(key == "vesna" || key == "vicxxx" ? key : key == "vesna|" + id ? "vesna|id"
                                                                                      : key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"vesna", "vesna|id", "vesna|id", "vicxxx"})) << rows;
    // Vesna was signed up; the others were copied from her by SQL, with the columns' own zero stock.
    for (const std::string name : {"Vesna", "VESNA", "vesna", "Vic\xE2\x80\x8Bxxx"}) {
        EXPECT_EQ(login(name, "lozinka"), name == "Vesna" ? newAccount : "0|0|0|0|0|1|0|0") << name;
    }
    EXPECT_EQ(create("vEsNa", "lozinka", "d2"), "ZAUZETO");
    EXPECT_EQ(create("Vicxxx", "lozinka", "d3"), "ZAUZETO");
    EXPECT_EQ(create("Vesna1", "lozinka", "d4"), "OK");
}

TEST_P(BackendHttp, SignUpsPastTheBurstSolveAChallengeAndHonestOnesGetThroughAFlood)
{
    restart({"--sign-up-burst", "3", "--sign-ups-per-minute", "1", "--sign-up-max-bits", "14"});
    const std::string calm = get("/getIzazov.php");
    const std::string calmUnused = get("/getIzazov.php");
    EXPECT_EQ(test::challengeBits(calm), 0) << calm;
    EXPECT_EQ(create("Prvi", "lozinka", "d1"), "OK") << "no challenge is needed while no work is asked";
    EXPECT_EQ(signUp("Drugi", "lozinka", "d2"), "OK");
    EXPECT_EQ(create("Treci", "lozinka", "d3", proofOf(calm, "0")), "OK");

    // Past the burst: work is asked, and only a solved, fresh, genuine challenge passes.
    const std::string challenge = get("/getIzazov.php");
    EXPECT_EQ(test::challengeBits(challenge), 12) << challenge;
    const std::string nonce = test::solveChallenge(challenge);
    const std::string before = dumpDatabase(db);
    std::string easier = challenge;
    const std::size_t bitsAt = challenge.find('|', challenge.find('|') + 1) + 1;
    easier.replace(bitsAt, 2, "0");
    const std::pair<const char*, std::string> refused[] = {
        {"no challenge", ""},
        {"unsolved", proofOf(challenge, test::missChallenge(challenge))},
        {"its bits lowered", proofOf(easier, "0")},
        {"fetched while no work was asked", proofOf(calmUnused, "0")},
        {"no nonce", "&pw=" + enc(challenge)},
        {"empty nonce", proofOf(challenge, "")},
        {"nonce not hex", proofOf(challenge, "xyz")},
        {"empty challenge", proofOf("", nonce)},
    };
    for (const auto& [what, proof] : refused) EXPECT_EQ(create("Cetvrti", "lozinka", "d4", proof), "Greska") << what;
    EXPECT_EQ(dumpDatabase(db), before);
    EXPECT_EQ(create("Cetvrti", "lozinka", "d4", proofOf(challenge, nonce)), "OK");
    EXPECT_EQ(create("Peti", "lozinka", "d5", proofOf(challenge, nonce)), "Greska") << "a challenge is taken once";

    // A flood of solving clients drives the difficulty to its cap; an honest sign-up still gets in.
    std::atomic<int> flooded{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> flooders;
    for (int t = 0; t < 4; ++t) {
        flooders.emplace_back([&, t] {
            for (int i = 0; i < 40 && !stop; ++i) {
                const std::string id = std::to_string(t) + "x" + std::to_string(i);
                if (signUp("Poplava" + id, "lozinka", "f" + id) == "OK") ++flooded;
            }
        });
    }
    testsupport::eventually([&] { return flooded >= 24; }, std::chrono::seconds(20), std::chrono::milliseconds(10));
    EXPECT_EQ(test::challengeBits(get("/getIzazov.php")), 14);
    from = "127.0.0.2";
    EXPECT_EQ(signUp("Posten", "lozinka", "honest-device"), "OK");
    stop = true;
    for (std::thread& flooder : flooders) flooder.join();
    EXPECT_EQ(login("Posten", "lozinka"), newAccount);
}

TEST_P(BackendHttp, TheOwnerFromAKnownAddressOrDeviceGetsInWhileGuessersLockTheName)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    from = "127.0.0.5";
    ASSERT_EQ(login("Slon", "lozinka", "owner-device"), newAccount);
    // 61 wrong guesses, five from each address: one past the 60 the name allows from anywhere.
    for (int guess = 0; guess < 61; ++guess) {
        from = "127.0.1." + std::to_string(guess / 5 + 1);
        ASSERT_EQ(login("Slon", "pogresna"), "NEMA") << guess;
    }
    from = "127.0.0.99";
    EXPECT_EQ(login("Slon", "lozinka"), "Greska") << "a stranger address is held back";
    EXPECT_EQ(login("Slon", "lozinka", "another-device"), "Greska");
    from = "127.0.0.5";
    EXPECT_EQ(login("Slon", "lozinka"), newAccount) << "the owner's address";
    from = "127.0.0.100";
    EXPECT_EQ(login("Slon", "lozinka", "owner-device"), newAccount) << "the owner's device";
    EXPECT_EQ(login("Slon", "lozinka"), newAccount) << "and now this address too";
    for (const std::string bad : {std::string("&dID="), "&dID=" + std::string(300, 'd')}) {
        const std::string s = digest("lozinka");
        EXPECT_EQ(get("/getDataNovi.php?ID=Slon&Sif=" + s + bad + "&H=" + sign("Slon" + s)), "Greska") << bad.size();
    }
    // Kept as macs only: two addresses and one device, besides the address and device of the session
    // the sign-up opened.
    const std::string marks = runSql(db, "SELECT mark FROM known_logins");
    EXPECT_EQ(std::count(marks.begin(), marks.end(), '\n'), 5) << marks;
    for (const char* plain : {"127.0.0.5", "127.0.0.100", "owner-device"}) EXPECT_EQ(marks.find(plain), std::string::npos);
}

TEST_P(BackendHttp, BehindATrustedProxyTheForwardedAddressIsTheClients)
{
    restart({"--sign-ups-per-address", "1", "--trusted-proxy", "127.0.0.9,127.0.0.3"});
    from = "127.0.0.3";
    forwardedFor = "10.1.1.1, 192.0.2.7";
    EXPECT_EQ(create("Prvi", "lozinka", "d1"), "OK");
    EXPECT_EQ(create("Drugi", "lozinka", "d2"), "Greska") << "192.0.2.7 has had its one";
    forwardedFor = "192.0.2.7, 192.0.2.8";
    EXPECT_EQ(create("Drugi", "lozinka", "d2"), "OK");
    forwardedFor = "not an address";
    EXPECT_EQ(create("Treci", "lozinka", "d3"), "OK") << "counted for the proxy itself";
    EXPECT_EQ(create("Cetvrti", "lozinka", "d4"), "Greska");
    // Anyone else's header is ignored: the peer's address counts.
    from = "127.0.0.4";
    forwardedFor = "192.0.2.50";
    EXPECT_EQ(create("Peti", "lozinka", "d5"), "OK");
    forwardedFor = "192.0.2.51";
    EXPECT_EQ(create("Sesti", "lozinka", "d6"), "Greska");
}

TEST_P(BackendHttp, WrittenDataSurvivesAKilledServer)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    ASSERT_EQ(counters("Slon", {77, 5, 4, 3, 2, 9, 1234}), "OK");
    ASSERT_EQ(score("Slon", 's', 540, 9, "hr"), "OK");
    ASSERT_EQ(create("Sova", "lozinka", "d2"), "OK");
    ASSERT_EQ(friendCall("dodajPrijatelja.php", "Sova", "Slon"), "OK");

    const int status = server->stop(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    server = start();

    EXPECT_EQ(login("Slon", "lozinka"), "77|5|4|3|2|9|1234|0");
    EXPECT_EQ(board("Slon", 's', 'u', "hr"), "540|9#1#Slon|540|9|0");
    EXPECT_EQ(listCall("skiniZahtjev.php", "Slon"), "Sova#0|");
}

TEST_P(BackendHttp, ParallelClientsLoseNoWrite)
{
    constexpr int players = 8;
    constexpr int rounds = 40;
    for (int i = 0; i < players; ++i) ASSERT_EQ(create("Igrac" + std::to_string(i), "lozinka", "d" + std::to_string(i)), "OK");

    std::vector<std::thread> clients;
    std::atomic<int> failures{0};
    for (int i = 0; i < players; ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. The rest may be captured by reference, since the threads are joined before those
        // variables go away, and fetch makes a client for each call, so no connection is shared.
        clients.emplace_back([&, i] {
            const std::string name = "Igrac" + std::to_string(i);
            for (int round = 1; round <= rounds; ++round) {
                if (counters(name, {round, i, 0, 0, 0, 1, round * 10}) != "OK") ++failures;
                if (score(name, 'm', 1, 1, "sr") != "OK") ++failures;
            }
        });
    }
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(failures.load(), 0);

    for (int i = 0; i < players; ++i) {
        const std::string name = "Igrac" + std::to_string(i);
        // The last round leaves 40 coins and 400 in the seventh counter. A player's requests go
        // out one after another, so the final round must also be the one stored last.
        EXPECT_EQ(login(name, "lozinka"), std::to_string(rounds) + "|" + std::to_string(i) + "|0|0|0|1|" + std::to_string(rounds * 10) + "|0");
    }
    const std::string all = board("Igrac0", 'm', 'u', "sr");
    // Cuts the answer at its second '#', leaving the own figures and the row count: 40 won matches
    // of 1 point each, and eight players.
    EXPECT_EQ(all.substr(0, all.find('#', all.find('#') + 1)), "40|40#8");
    for (int i = 0; i < players; ++i) {
        // All players are tied, so each row is searched for by name and no order among them is
        // assumed.
        EXPECT_NE(all.find("#Igrac" + std::to_string(i) + "|40|40|0"), std::string::npos) << all;
    }
}

TEST_P(BackendHttp, LandingPageUnknownPathsAndCleanShutdown)
{
    const auto page = fetch("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.substr(0, 80).find("schema.org/WebPage"), std::string::npos);
    const auto missing = fetch("/nema.php?ID=x");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    {
        httplib::Client client("127.0.0.1", port());
        const auto posted = client.Post("/getPoeni.php", "ID=x", "application/x-www-form-urlencoded");
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->status, 405);
    }
    const int status = server->stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The exit has been checked above, so the pointer is cleared to keep TearDown from stopping
    // the same process again.
    server.reset();
}

// GoogleTest puts this text at the end of each test name, so it has to be unique per value and
// made of letters, digits or underscores.
std::string storeName(const ::testing::TestParamInfo<Store>& info)
{
    return info.param == Store::Sqlite ? "Sqlite" : "Postgres";
}

INSTANTIATE_TEST_SUITE_P(Stores, BackendHttp, ::testing::Values(Store::Sqlite, Store::Postgres), storeName);

// Two nodes on one PostgreSQL database: requests go to the first unless a test sends them to the second.
class BackendCluster : public BackendHttp {
protected:
    std::unique_ptr<BackendProcess> second;

    void SetUp() override
    {
        BackendHttp::SetUp();
        // The skip in the base SetUp returns only from that function. Without this check a second
        // node would be started on an empty database name.
        if (IsSkipped()) return;
        second = start({}, dir.file("second.log"));
    }
};

TEST_P(BackendCluster, WhatOneNodeWritesTheOtherReads)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    ASSERT_EQ(counters("Slon", {12, 1, 0, 3, 2, 4, 350}), "OK");
    ASSERT_EQ(score("Slon", 's', 340, 12, "nj"), "OK");
    ASSERT_EQ(create("Sova", "lozinka", "d2"), "OK");
    ASSERT_EQ(friendCall("dodajPrijatelja.php", "Sova", "Slon"), "OK");
    via = second.get();
    EXPECT_EQ(login("Slon", "lozinka"), "12|1|0|3|2|4|350|0");
    EXPECT_EQ(board("Slon", 's', 'd', "nj"), "340|12#1#Slon|340|12|0");
    EXPECT_EQ(create("Slon", "druga", "d3"), "ZAUZETO");
    EXPECT_EQ(friendCall("ubaciUPrijatelje.php", "Slon", "Sova"), "OK");
    // Back on the first node, which must see the friendship accepted through the second, so writes
    // are checked in both directions.
    via = server.get();
    EXPECT_EQ(listCall("listaPrijatelja.php", "Slon"), "Sova#0|");
}

TEST_P(BackendCluster, ALockSetThroughOneNodeHoldsOnTheOther)
{
    ASSERT_EQ(create("Slon", "lozinka", "d1"), "OK");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(login("Slon", "pogresna"), "NEMA") << i;
    via = second.get();
    EXPECT_EQ(login("Slon", "lozinka"), "Greska");
    from = "127.0.0.2";
    EXPECT_EQ(login("Slon", "lozinka"), newAccount);
}

TEST_P(BackendCluster, SignUpPaceAndUsedChallengesAreSharedByTheNodes)
{
    restart({"--sign-up-burst", "2", "--sign-ups-per-minute", "1", "--sign-up-max-bits", "12"});
    second = start({"--sign-up-burst", "2", "--sign-ups-per-minute", "1", "--sign-up-max-bits", "12"}, dir.file("second.log"));
    ASSERT_EQ(signUp("Prvi", "lozinka", "d1"), "OK");
    via = second.get();
    ASSERT_EQ(signUp("Drugi", "lozinka", "d2"), "OK");
    via = server.get();
    const std::string challenge = get("/getIzazov.php");
    EXPECT_EQ(test::challengeBits(challenge), 12);
    const std::string proof = proofOf(challenge, test::solveChallenge(challenge));
    EXPECT_EQ(create("Treci", "lozinka", "d3", proof), "OK");
    via = second.get();
    EXPECT_EQ(create("Cetvrti", "lozinka", "d4", proof), "Greska");
}

TEST_P(BackendCluster, AKilledNodeLosesNoAnsweredWrite)
{
    constexpr int players = 6;
    for (int i = 0; i < players; ++i) ASSERT_EQ(create("Igrac" + std::to_string(i), "lozinka", "d" + std::to_string(i)), "OK");
    // Each writer sends won matches of 1 point until the node dies, counting the ones answered "OK".
    std::array<std::atomic<int>, players> answered{};
    std::atomic<int> total{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < players; ++i) {
        writers.emplace_back([&, i] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < end && score("Igrac" + std::to_string(i), 'm', 1, 1, "en") == "OK") {
                ++answered[static_cast<std::size_t>(i)];
                ++total;
            }
        });
    }
    testsupport::eventually([&] { return total >= 60; }, std::chrono::seconds(5), std::chrono::milliseconds(5));
    const int status = server->stop(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    for (std::thread& writer : writers) writer.join();
    server.reset();
    ASSERT_GE(total.load(), 60);

    // Every answered write is there; at most the one in flight when the node died is there unanswered.
    via = second.get();
    for (int i = 0; i < players; ++i) {
        const std::string own = board("Igrac" + std::to_string(i), 'm', 'u', "en");
        const int sum = std::atoi(own.c_str());
        const int acknowledged = answered[static_cast<std::size_t>(i)];
        EXPECT_TRUE(sum == acknowledged || sum == acknowledged + 1) << i << ": " << own << " after " << acknowledged;
        EXPECT_EQ(own.substr(0, own.find('#')), std::to_string(sum) + "|" + std::to_string(sum));
    }
}

INSTANTIATE_TEST_SUITE_P(SharedDatabase, BackendCluster, ::testing::Values(Store::Postgres), storeName);

}  // namespace
}  // namespace tessarion::backend
