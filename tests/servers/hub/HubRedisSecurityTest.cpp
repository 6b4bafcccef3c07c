// Hub nodes joined through a Redis that wants a password and speaks TLS only: the nodes that know both join
// and relay; a wrong password, plain TCP or an unknown authority keep a node out, with the reason logged
// and the password never.
#include "HubTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace hubtest;

namespace {

const std::string password = "redis-lozinka-7";

// A certificate authority and a certificate it signed for localhost, and another authority; in a folder
// removed at the end.
struct Certificates {
    std::string folder;

    Certificates()
    {
        char name[] = "/tmp/hub-redis-tls-XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
        folder = name;
        const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string steps = "cd " + folder + " && openssl req -x509 " + ec +
            " -keyout ca.key -out ca.pem -days 2 -subj /CN=test-ca && openssl req -new " + ec +
            " -keyout redis.key -out redis.csr -subj /CN=localhost && printf 'subjectAltName=DNS:localhost\\n' > "
            "redis.ext && openssl x509 -req -in redis.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
            "-extfile redis.ext -out redis.pem && openssl req -x509 " +
            ec + " -keyout other.key -out other.pem -days 2 -subj /CN=other-ca";
        if (std::system(("(" + steps + ") >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("openssl could not make the test certificates");
        std::ofstream(folder + "/password") << password << "\n";
        std::ofstream(folder + "/wrong") << "not-the-password\n";
    }
    ~Certificates() { std::filesystem::remove_all(folder); }
    std::string file(const char* name) const { return folder + "/" + name; }
};

std::unique_ptr<HubProcess> node(const RedisProcess& redis, const char* id, std::vector<std::string> link)
{
    std::vector<std::string> flags = {
        "--redis", "localhost:" + std::to_string(redis.port()), "--node-id", id, "--heartbeat", "0.2"};
    flags.insert(flags.end(), link.begin(), link.end());
    return std::make_unique<HubProcess>(flags);
}

TEST(HubRedisSecurity, NodesWithThePasswordOverTlsJoinOthersAreKeptOutWithTheReason)
{
    if (!RedisProcess::available()) GTEST_SKIP() << "redis-server is not installed (deps/install test installs it)";
    const Certificates certificates;
    RedisProcess redis({password, certificates.file("redis.pem"), certificates.file("redis.key")});
    const std::vector<std::string> tls = {"--redis-tls", "--redis-ca-file", certificates.file("ca.pem")};
    std::vector<std::string> good = tls;
    good.insert(good.end(), {"--redis-password-file", certificates.file("password")});

    auto a = node(redis, "hub-a", good);
    auto b = node(redis, "hub-b", good);
    ASSERT_TRUE(a->waitForLog("joined the cluster", 5s)) << a->log();
    ASSERT_TRUE(b->waitForLog("joined the cluster", 5s)) << b->log();
    HubTestClient alice(a->port());
    HubTestClient bob(b->port());
    ASSERT_TRUE(alice.subscribe("Soba1|alice"));
    ASSERT_TRUE(bob.subscribe("Soba1|bob"));
    bool crossed = false;
    for (int i = 0; i < 50 && !crossed; ++i) {
        alice.publish("Pocni|alice");
        crossed = bob.next(100ms) == "Pocni|alice";
    }
    EXPECT_TRUE(crossed) << "a payload crosses from one node to the other through Redis over TLS";

    std::vector<std::string> wrongPassword = tls;
    wrongPassword.insert(wrongPassword.end(), {"--redis-password-file", certificates.file("wrong")});
    std::vector<std::string> otherAuthority = {
        "--redis-tls", "--redis-ca-file", certificates.file("other.pem"), "--redis-password-file",
        certificates.file("password")};
    const struct {
        const char* id;
        std::vector<std::string> link;
        const char* reason;
    } refused[] = {
        {"hub-wrong", wrongPassword, "AUTH refused: WRONGPASS"},
        {"hub-plain", {"--redis-password-file", certificates.file("password")}, "unreachable"},
        {"hub-other", otherAuthority, "TLS: certificate verify failed"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.id);
        auto kept = node(redis, r.id, r.link);
        EXPECT_TRUE(kept->waitForLog(r.reason, 5s)) << kept->log();
        EXPECT_EQ(kept->log().find("joined the cluster"), std::string::npos);
        EXPECT_EQ(kept->log().find("not-the-password"), std::string::npos);
    }
    for (HubProcess* n : {a.get(), b.get()}) EXPECT_EQ(n->log().find(password), std::string::npos);
}

}  // namespace
