// What an operator watches on the real tessarion-backend: the readiness answer follows the database, a
// database that is down and requests signed with another key are logged without flooding the log, and the
// metrics on their own loopback port count the traffic.
#include "BackendProcess.h"
#include "PostgresServer.h"
#include "TempDir.h"
#include "backend/Signature.h"
#include "support/FreePort.h"
#include "support/MetricsScrape.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace tessarion::backend {
namespace {

using namespace std::chrono_literals;
using test::BackendProcess;
using test::PostgresServer;
using test::TempDir;

const std::string key = "kljuc-pogona";

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int occurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// A backend with the metrics on a port of its own, its log in the test's folder.
struct Node {
    TempDir dir;
    int metricsPort = testsupport::freeLoopbackPort();
    std::unique_ptr<BackendProcess> process;

    explicit Node(const std::string& db)
    {
        std::ofstream(dir.file("key")) << key;
        process = std::make_unique<BackendProcess>(db.empty() ? dir.file("db.sqlite") : db, dir.file("key"),
            std::vector<std::string>{"--metrics-port", std::to_string(metricsPort)}, dir.file("backend.log"));
    }

    httplib::Result get(const std::string& target)
    {
        httplib::Client client("127.0.0.1", process->port());
        client.set_read_timeout(10, 0);
        return client.Get(target);
    }
    std::string log() { return readAll(dir.file("backend.log")); }
    long long metric(const std::string& series)
    {
        return static_cast<long long>(testsupport::metricValue(metricsPort, series));
    }
};

std::string login(const std::string& name, const std::string& digest, const std::string& signature)
{
    return "/getDataNovi.php?ID=" + name + "&Sif=" + digest + "&H=" + signature;
}

TEST(BackendOperations, ASignatureUnderAnotherKeyIsMarkedForTheGameCountedAndLoggedOnce)
{
    Node node("");
    const std::string digest = Signature::md5Hex("lozinka");
    for (int i = 0; i < 5; ++i) {
        const auto answer = node.get(login("Sova", digest, Signature::md5Hex("Sova" + digest + "another key")));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->body, "Greska");
        EXPECT_EQ(answer->get_header_value("X-Tessarion-Refused"), "signature");
    }
    // Signed right, refused for another reason (no such player): not a signature failure.
    const auto unknown = node.get(login("Sova", digest, Signature::md5Hex("Sova" + digest + key)));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->body, "NEMA");
    EXPECT_FALSE(unknown->has_header("X-Tessarion-Refused"));

    EXPECT_EQ(node.metric(R"(tessarion_backend_signature_failures_total{script="getDataNovi.php"})"), 5);
    EXPECT_EQ(node.metric(R"(tessarion_backend_requests_total{endpoint="/getDataNovi.php",answer="Greska"})"), 5);
    EXPECT_EQ(node.metric(R"(tessarion_backend_requests_total{endpoint="/getDataNovi.php",answer="NEMA"})"), 1);
    const std::string log = node.log();
    EXPECT_EQ(occurrences(log, "request signature does not match the signing key"), 1) << log;
    EXPECT_EQ(log.find(digest), std::string::npos) << "no digest in the log";
}

TEST(BackendOperations, ReadinessFailsWhileThePostgresDatabaseIsDownWhichIsLoggedRateLimited)
{
    std::string whyNot;
    const auto server = PostgresServer::own(whyNot);
    if (!server) GTEST_SKIP() << whyNot;
    Node node(server->newDatabase());
    auto ready = node.get("/ready");
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->status, 200);
    EXPECT_EQ(ready->body, "ready\n");

    server->stop();
    ready = node.get("/ready");
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->status, 503);
    EXPECT_EQ(node.get("/")->status, 200) << "the landing page answers whatever the database does";
    const std::string digest = Signature::md5Hex("lozinka");
    for (int i = 0; i < 20; ++i) {
        const auto answer = node.get(login("Sova", digest, Signature::md5Hex("Sova" + digest + key)));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->body, "Greska");
    }
    EXPECT_GT(node.metric(R"(tessarion_backend_database_errors_total{store="postgresql"})"), 20);
    const std::string log = node.log();
    const int lines = occurrences(log, "ERROR postgresql: ");
    EXPECT_GE(lines, 1) << "the database being down is named in the log";
    EXPECT_LE(lines, 2) << "one line per 10 s, not one per failure:\n"
                        << log;

    ASSERT_EQ(server->resume(), "");
    testsupport::eventually(
        [&] {
            ready = node.get("/ready");
            return !ready || ready->status == 200;
        },
        10s, 50ms);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->status, 200) << "ready again once the database is back";
}

}  // namespace
}  // namespace tessarion::backend
