// The game's backend requests and hub connection through nginx as the TLS front, configured from the
// deploy templates, with a certificate authority made by the test; certificates from another authority or
// for another name are refused with a clear reason.
#include "NginxProcess.h"

#include "HubTestSupport.h"
#include "backend/Baza.h"
#include "core/Globals.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "platform/BuildConfiguration.h"
#include "platform/HttpRequest.h"
#include "platform/ValueEncryptor.h"
#include "servers/backend/BackendProcess.h"
#include "servers/backend/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using deploytest::NginxProcess;
using platform::Transport;
using tessarion::backend::test::BackendProcess;
using tessarion::backend::test::TempDir;
using testing::HasSubstr;

// One nginx, backend and hub for the whole suite: starting them is the slow part.
class TlsFront : public ::testing::Test {
protected:
    static inline const std::string kljuc = "kljuc-za-tls";
    static inline std::unique_ptr<TempDir> dir;
    static inline std::unique_ptr<BackendProcess> backend;
    static inline std::unique_ptr<hubtest::HubProcess> hub;
    static inline std::unique_ptr<NginxProcess> nginx;
    // The same front with a certificate of the test authority for another name (elsewhere.test).
    static inline std::unique_ptr<NginxProcess> elsewhere;
    static inline std::string skipped;

    static void SetUpTestSuite()
    {
        if (auto missing = deploytest::nginxMissing()) {
            skipped = *missing;
            return;
        }
        dir = std::make_unique<TempDir>();
        const fs::path folder = fs::path(dir->file(""));
        deploytest::makeTestCertificates(folder);
        std::ofstream(dir->file("key")) << kljuc;
        backend = std::make_unique<BackendProcess>(dir->file("db.sqlite"), dir->file("key"));
        hub = std::make_unique<hubtest::HubProcess>();
        nginx = std::make_unique<NginxProcess>(folder, NginxProcess::Upstreams{backend->port(), hub->port()});
        elsewhere =
            std::make_unique<NginxProcess>(folder, NginxProcess::Upstreams{backend->port(), hub->port()}, "elsewhere");
    }

    static void TearDownTestSuite()
    {
        elsewhere.reset();
        nginx.reset();
        hub.reset();
        backend.reset();
        dir.reset();
    }

    void SetUp() override
    {
        if (!skipped.empty()) GTEST_SKIP() << skipped;
    }

    static std::string file(const char* name) { return dir->file(name); }

    // A hub client as the game makes one, for `host` on the hub port of `front` (nginx unless told) over TLS,
    // trusting `authority`.
    static std::shared_ptr<NoobHub> hubClient(const std::string& host, const std::string& authority,
        const NginxProcess* front = nullptr)
    {
        platform::BuildConfiguration configuration;
        configuration.overrideHub({host, (front ? front : nginx.get())->hubTlsPort(), Transport::Tls},
            platform::ValueEncryptor::build());
        configuration.setPlain("caFile", authority);
        platform::BuildConfiguration::install(std::move(configuration));
        return std::make_shared<NoobHub>();
    }

    // The backend's base address through `front` (nginx unless told) under `host`, for Baza's URL builders.
    static void useBackendAt(const std::string& host, const NginxProcess* front = nullptr)
    {
        const platform::ValueEncryptor& sifra = platform::ValueEncryptor::build();
        const int port = (front ? front : nginx.get())->httpsPort();
        Globals::bazaAdresaNOVA = sifra.EncryptString("https://" + host + ":" + std::to_string(port) + "/");
        Globals::bazaKljuc = sifra.EncryptString(kljuc);
    }

    // The answer of one GET made as Baza makes it, polled as the frame loop would; throws after 10 s.
    static platform::HttpResponse get(platform::HttpClient& client, const std::string& url)
    {
        const auto request = platform::HttpRequest::start(url, client);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!request->poll()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no answer from " + url);
            std::this_thread::sleep_for(1ms);
        }
        return request->response();
    }
};

TEST_F(TlsFront, TheGameReachesTheBackendOverHttpsAndTheHubOverTls)
{
    platform::HttpClient client;
    client.setTrustedAuthorities(file("ca.pem"));
    useBackendAt("localhost");
    Baza baza(client);
    const BazaUrl adrese = baza.Adrese();
    ASSERT_EQ(get(client, adrese.addNewUser("Sova", "lozinka", "uredjaj-tls")).body, "OK");
    ASSERT_EQ(get(client, adrese.addDataNovi("Sova", Brojaci{12, 1, 0, 3, 2, 4, 350})).body, "OK");
    EXPECT_EQ(get(client, adrese.getDataNovi("Sova", "lozinka")).body, "12|1|0|3|2|4|350|0");

    // The hub: subscribe, ask for the online counts, get the answer back through the proxy.
    std::shared_ptr<NoobHub> server = hubClient("localhost", file("ca.pem"));
    ASSERT_TRUE(server->setupSocket()) << server->greskaVeze;
    EXPECT_TRUE(server->tcp_socket.secure());
    server->subscribe(HubPoruke::KanalPrisustva("Sova", "EN"));
    ASSERT_TRUE(server->send(HubPoruke::ZahtjevBI("EN")));
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        server->receiveData();
        for (const std::string& p : server->poruke) answered = answered || HubPoruke::Kod(p) == HubPoruke::BI;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(answered) << "no BI answer through the TLS proxy";

    // Text outside a frame makes the hub close the connection; the end of the TLS stream is seen when polling.
    ASSERT_TRUE(server->tcp_socket.write("not a frame"));
    const auto closeDeadline = std::chrono::steady_clock::now() + 5s;
    while (server->socket_ready && std::chrono::steady_clock::now() < closeDeadline) {
        server->receiveData();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(server->prekinuta) << "the hub's close did not come through TLS";
    server->closeSocket();
}

TEST_F(TlsFront, WritingToATlsConnectionThePeerClosedFailsWithoutSigpipe)
{
    platform::TcpClient client;
    ASSERT_EQ(client.connect("localhost", nginx->hubTlsPort(), {.transport = Transport::Tls, .caFile = file("ca.pem")}),
        platform::TcpStatus::Connected)
        << client.lastError();
    ASSERT_TRUE(client.write("not a frame"));
    std::array<std::uint8_t, 64> buffer{};
    platform::TcpReceived what = platform::TcpReceived::Nothing;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (what == platform::TcpReceived::Nothing && std::chrono::steady_clock::now() < deadline) {
        what = client.receive(buffer).what;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(what, platform::TcpReceived::Closed);
    // OpenSSL writes with write(2): without the guard, the reset that follows would kill this process.
    bool failed = false;
    const std::string chunk(4096, 'x');
    for (int i = 0; i < 200 && !failed; ++i) {
        failed = !client.write(chunk);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(failed);
}

TEST_F(TlsFront, AnotherAuthorityOrAnotherNameIsRefusedWithTheReason)
{
    const struct {
        const char* host;
        const char* authority;
        const NginxProcess* front;
        const char* reason;  // what the hub client says after "certificate refused: "
    } cases[] = {
        {"localhost", "other-ca.pem", nginx.get(), "unable to get local issuer certificate"},
        {"127.0.0.1", "ca.pem", nginx.get(), "IP address mismatch"},  // the certificate names only localhost
        // A valid certificate of the trusted authority, but for elsewhere.test: the name is what is wrong.
        {"localhost", "ca.pem", elsewhere.get(), "hostname mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " trusting " + c.authority + (c.front == elsewhere.get() ? " at elsewhere.test" : ""));
        platform::HttpClient client;
        client.setTrustedAuthorities(file(c.authority));
        useBackendAt(c.host, c.front);
        const platform::HttpResponse answer = get(client, Baza(client).Adrese().getDataNovi("Sova", "lozinka"));
        EXPECT_EQ(answer.error, platform::HttpError::Network);
        EXPECT_THAT(answer.message, HasSubstr("certificate")) << "curl's reason names the certificate";

        std::shared_ptr<NoobHub> server = hubClient(c.host, file(c.authority), c.front);
        EXPECT_FALSE(server->setupSocket());
        EXPECT_FALSE(server->socket_ready);
        EXPECT_EQ(server->greskaVeze, std::string("certificate refused: ") + c.reason);
    }
}

}  // namespace
