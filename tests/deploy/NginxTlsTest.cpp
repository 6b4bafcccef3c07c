// The game's backend requests and hub connection through nginx as the TLS front, configured from the
// deploy templates, with a certificate authority made by the test; certificates from another authority or
// for another name are refused with a clear reason. And what the operator relies on: logs without query
// strings, hub connections spread over the nodes and counted by the players' addresses, and only cipher
// suites with forward secrecy.
#include "NginxProcess.h"
#include "TlsClient.h"

#include "HubTestSupport.h"
#include "webapi/Baza.h"
#include "webapi/BazaZahtjev.h"
#include "core/Stanje.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "platform/BuildConfiguration.h"
#include "platform/HttpRequest.h"
#include "platform/ValueEncryptor.h"
#include "servers/backend/BackendProcess.h"
#include "servers/backend/TempDir.h"
#include "support/FreePort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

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
    // A page on another origin that the backend allows.
    static inline const std::string pageOrigin = "https://page.test";
    static inline std::unique_ptr<TempDir> dir;
    static inline std::unique_ptr<BackendProcess> backend;
    // Two hub nodes behind nginx, which speaks the PROXY protocol to them. Each takes two connections from
    // one address: counted by nginx's own address, the players of a test would soon be refused.
    static inline std::array<std::unique_ptr<hubtest::HubProcess>, 2> hubs;
    static constexpr int perAddress = 2;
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
        backend = std::make_unique<BackendProcess>(
            dir->file("db.sqlite"), dir->file("key"), std::vector<std::string>{"--allow-origin", pageOrigin});
        // The browser build's page: a short page and a long, compressible stand-in for its code.
        fs::create_directories(folder / "web");
        std::ofstream(folder / "web" / "index.html") << "<!DOCTYPE html><title>Tessarion</title>\n";
        std::ofstream code(folder / "web" / "tessarion.wasm", std::ios::binary);
        code << std::string("\0asm\1\0\0\0", 8);
        for (int i = 0; i < 4000; ++i) code << "tessarion " << i % 97 << ' ';
        for (auto& hub : hubs)
            hub = std::make_unique<hubtest::HubProcess>(
                std::vector<std::string>{"--proxy-protocol", "--max-per-address", std::to_string(perAddress), "--ws-port", "0", "--ws-proxy-protocol"});
        const NginxProcess::Upstreams upstreams{backend->port(), {hubs[0]->port(), hubs[1]->port()},
            {hubs[0]->webSocketPort(), hubs[1]->webSocketPort()}};
        nginx = std::make_unique<NginxProcess>(folder, upstreams);
        elsewhere = std::make_unique<NginxProcess>(folder, upstreams, "elsewhere");
    }

    static void TearDownTestSuite()
    {
        elsewhere.reset();
        nginx.reset();
        for (auto& hub : hubs) hub.reset();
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
        stanje().veza.bazaAdresaNOVA = sifra.EncryptString("https://" + host + ":" + std::to_string(port) + "/");
        stanje().veza.bazaKljuc = sifra.EncryptString(kljuc);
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
    EXPECT_EQ(get(client, adrese.getDataNovi("Sova", "lozinka")).body, "100|2|2|2|3|1|0|0");

    // The hub: subscribe, ask for the online counts, get the answer back through the proxy.
    std::shared_ptr<NoobHub> server = hubClient("localhost", file("ca.pem"));
    ASSERT_TRUE(server->setupSocket()) << server->greskaVeze;
    EXPECT_TRUE(server->tcp_socket.secure());
    // Sova proves her id with the hub ticket a login would have given her.
    stanje().veza.hubKarta = hubtest::hubTicket("Sova");
    server->subscribe(HubPoruke::KanalPrisustva("Sova", "EN"));
    stanje().veza.hubKarta.clear();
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

TEST_F(TlsFront, AGameBuiltWithAnotherKeyIsToldSoThroughTheProxy)
{
    platform::HttpClient client;
    client.setTrustedAuthorities(file("ca.pem"));
    useBackendAt("localhost");
    auto answer = [&](const std::string& url) {
        auto zahtjev = std::make_unique<BazaZahtjev>(client, url);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!zahtjev->poll()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no answer from " + url);
            std::this_thread::sleep_for(1ms);
        }
        return zahtjev;
    };
    const auto matching = answer(Baza(client).Adrese().getDataNovi("Sova", "pogresna"));
    EXPECT_FALSE(matching->potpisOdbijen());
    EXPECT_STREQ(matching->kljucGreske(), "MP.Greska.Greska");

    stanje().veza.bazaKljuc = platform::ValueEncryptor::build().EncryptString("kljuc-druge-igre");
    const auto other = answer(Baza(client).Adrese().getDataNovi("Sova", "lozinka"));
    EXPECT_EQ(other->odgovor(), "Greska");
    EXPECT_TRUE(other->potpisOdbijen());
    EXPECT_STREQ(other->kljucGreske(), "MP.Greska.DrugaIgra");
    useBackendAt("localhost");
}

// The guide's key step as written: a new key, put into the game's build configuration with
// tessarion-config, and the same file given to the backend; the game's signed requests then pass.
TEST_F(TlsFront, TheGuidesKeyStepGivesTheGameTheBackendsKey)
{
    const fs::path folder = file("guide");
    fs::create_directories(folder);
    const fs::path configuration = folder / "build.json";
    fs::copy_file(fs::path(TESSARION_SOURCE_DIR) / "assets/config/build.json", configuration);
    const std::string tool = std::string(std::getenv("TESSARION_BIN")) + "/tessarion-config";
    ASSERT_TRUE(deploytest::run("cd '" + folder.string() + "' && (umask 077; openssl rand -hex 32 > backend.key) && '" +
            tool + "' set build.json bazaKljuc \"$(cat backend.key)\"",
        folder / "guide.log"));

    const auto loaded = platform::BuildConfiguration::load(configuration);
    ASSERT_TRUE(loaded) << loaded.error();
    BackendProcess own(file("guide/db.sqlite"), (folder / "backend.key").string());
    platform::HttpClient client;
    const platform::ValueEncryptor& sifra = platform::ValueEncryptor::build();
    stanje().veza.bazaAdresaNOVA = sifra.EncryptString("http://127.0.0.1:" + std::to_string(own.port()) + "/");
    stanje().veza.bazaKljuc = loaded->encrypted("bazaKljuc");
    EXPECT_EQ(get(client, Baza(client).Adrese().addNewUser("Jez", "lozinka", "uredjaj-vodic")).body, "OK");
    EXPECT_EQ(get(client, Baza(client).Adrese().getDataNovi("Jez", "lozinka")).body, "100|2|2|2|3|1|0|0");
    useBackendAt("localhost");
}

TEST_F(TlsFront, TheGuidesNginxCommandsCheckAndReloadTheGeneratedConfiguration)
{
    const std::string conf = " -c '" + nginx->configuration().string() + "'";
    ASSERT_TRUE(deploytest::run("PATH=$PATH:/usr/sbin nginx -t" + conf, file("nginx-commands.log")));
    ASSERT_TRUE(deploytest::run("PATH=$PATH:/usr/sbin nginx -s reload" + conf, file("nginx-commands.log")))
        << "the pid file the generated configuration names";
    platform::HttpClient client;
    client.setTrustedAuthorities(file("ca.pem"));
    useBackendAt("localhost");
    EXPECT_EQ(get(client, Baza(client).Adrese().getDataNovi("Sova", "lozinka")).body, "100|2|2|2|3|1|0|0")
        << "served after the reload";
}

// The answer's header (status line and fields, lower-cased unless told) to curl with `arguments` over
// HTTPS to nginx, trusting the test authority.
std::string curlHeaders(const std::string& arguments, const fs::path& folder, bool lowerCase = true)
{
    const fs::path headers = folder / "curl-headers.txt";
    fs::remove(headers);
    deploytest::run("curl -sS --max-time 5 --cacert '" + (folder / "ca.pem").string() + "' -o /dev/null -D '" +
            headers.string() + "' " + arguments,
        folder / "curl.log");
    std::ifstream in(headers);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (lowerCase)
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(TlsFront, TheBrowserBuildIsServedCompressedWithItsTypeAndRevalidated)
{
    const std::string page = "https://localhost:" + std::to_string(nginx->httpsPort()) + "/play/";
    const fs::path folder = fs::path(dir->file(""));
    const std::string code = curlHeaders("-H 'Accept-Encoding: gzip' " + page + "tessarion.wasm", folder);
    EXPECT_THAT(code, HasSubstr("http/1.1 200"));
    EXPECT_THAT(code, HasSubstr("content-type: application/wasm\r\n"));
    EXPECT_THAT(code, HasSubstr("content-encoding: gzip\r\n"));
    EXPECT_THAT(code, HasSubstr("cache-control: no-cache\r\n"));
    // The tag as sent: a weak one's "W/" is not "w/".
    const std::string asSent = curlHeaders("-H 'Accept-Encoding: gzip' " + page + "tessarion.wasm", folder, false);
    std::smatch etag;
    ASSERT_TRUE(std::regex_search(asSent, etag, std::regex("ETag: ([^\r]+)", std::regex::icase))) << asSent;
    EXPECT_THAT(curlHeaders("-H 'Accept-Encoding: gzip' -H 'If-None-Match: " + etag[1].str() + "' " + page +
                        "tessarion.wasm",
                    folder),
        HasSubstr("http/1.1 304"))
        << "an unchanged file is not sent again";

    const std::string index = curlHeaders(page, folder);
    EXPECT_THAT(index, HasSubstr("content-type: text/html\r\n"));
    EXPECT_THAT(curlHeaders(page + "nothing.js", folder), HasSubstr("http/1.1 404"));
    EXPECT_THAT(curlHeaders("-X POST " + page + "index.html", folder), HasSubstr("http/1.1 403"));
    EXPECT_THAT(curlHeaders("https://localhost:" + std::to_string(nginx->httpsPort()) + "/play", folder),
        HasSubstr("location: https://localhost:" + std::to_string(nginx->httpsPort()) + "/play/\r\n"));
}

TEST_F(TlsFront, APageOfAnAllowedOriginHasItsPreflightAnsweredThroughTheProxy)
{
    const std::string base = "https://localhost:" + std::to_string(nginx->httpsPort()) + "/getPoeni.php";
    const fs::path folder = fs::path(dir->file(""));
    const auto preflight = [&](const std::string& origin) {
        return curlHeaders("-X OPTIONS -H 'Origin: " + origin + "' -H 'Access-Control-Request-Method: GET' " + base, folder);
    };
    const std::string allowed = preflight(pageOrigin);
    EXPECT_THAT(allowed, HasSubstr("http/1.1 204"));
    EXPECT_THAT(allowed, HasSubstr("access-control-allow-origin: " + pageOrigin + "\r\n"));
    EXPECT_THAT(preflight("https://elsewhere.test"), HasSubstr("http/1.1 405"));
    EXPECT_THAT(curlHeaders("-X DELETE -H 'Origin: " + pageOrigin + "' " + base, folder), HasSubstr("http/1.1 403"))
        << "nginx lets no other method through";
}

TEST_F(TlsFront, BrowsersReachTheHubsWebSocketPortsThroughTheGamesHubPort)
{
    // A WebSocket upgrade (RFC 6455's example key) over TLS to the hub port, asking for `alpn` in the
    // handshake as a browser's WebSocket does (http/1.1) or not at all as the game's client does: what
    // came back.
    int exchange = 0;
    const auto upgrade = [&](const std::string& alpn) {
        const fs::path log = fs::path(dir->file("")) / ("upgrade-" + std::to_string(++exchange) + ".log");
        deploytest::run("(printf 'GET / HTTP/1.1\\r\\nHost: localhost\\r\\nUpgrade: websocket\\r\\nConnection: Upgrade\\r\\n"
                        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\\r\\nSec-WebSocket-Version: 13\\r\\n\\r\\n'; sleep 1) | "
                        "timeout 5 openssl s_client -quiet -no_ign_eof -connect 127.0.0.1:" +
                std::to_string(nginx->hubTlsPort()) + " -servername localhost " + alpn,
            log);
        std::ifstream in(log);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string browser = upgrade("-alpn http/1.1");
    EXPECT_THAT(browser, HasSubstr("HTTP/1.1 101"));
    EXPECT_THAT(browser, HasSubstr("s3pPLMBiTxaQ9kYGzzhZRbK+xOo=")) << "the accept key of RFC 6455's example";
    EXPECT_THAT(upgrade(""), testing::Not(HasSubstr("HTTP/1.1 101"))) << "the game's hub port speaks no WebSocket";
}

TEST_F(TlsFront, TheHubProbeTellsAnAnsweringNodeFromAGoneOne)
{
    const std::string probe = std::string(TESSARION_SOURCE_DIR) + "/deploy/probe-hub 127.0.0.1 ";
    EXPECT_TRUE(deploytest::run(probe + std::to_string(hubs[0]->port()) + " --proxy-protocol", file("probe.log")));
    EXPECT_FALSE(deploytest::run(probe + std::to_string(hubs[0]->port()), file("probe.log")))
        << "without the header the node refuses the probe";
    EXPECT_FALSE(deploytest::run(probe + std::to_string(testsupport::freeLoopbackPort()) + " --proxy-protocol",
        file("probe.log")));
}

// The lines of every log in folder, each after its file's name.
std::vector<std::string> logLines(const fs::path& folder)
{
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) lines.push_back(entry.path().filename().string() + ": " + line);
    }
    return lines;
}

TEST_F(TlsFront, NoLogHoldsAQueryStringAfterALoginAndAFailedRequest)
{
    platform::HttpClient client;
    client.setTrustedAuthorities(file("ca.pem"));
    useBackendAt("localhost");
    const BazaUrl adrese = Baza(client).Adrese();
    ASSERT_EQ(get(client, adrese.addNewUser("Lisica", "lozinka", "uredjaj-log")).body, "OK");
    ASSERT_EQ(get(client, adrese.getDataNovi("Lisica", "lozinka")).body, "100|2|2|2|3|1|0|0");
    // Refused by nginx itself (not a GET), the kind of request nginx would quote in its error log.
    std::ostringstream post;
    EXPECT_TRUE(deploytest::run("curl -s -o /dev/null --cacert " + file("ca.pem") + " -X POST 'https://localhost:" +
            std::to_string(nginx->httpsPort()) + "/getDataNovi.php?ID=Lisica&Sif=tajna&H=abc'",
        file("curl.log")));

    // Access lines are written as requests end; the login is the last of the three to be answered by the backend.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::vector<std::string> lines;
    auto logged = [&](const char* what) {
        for (const std::string& line : lines)
            if (line.find(what) != std::string::npos) return true;
        return false;
    };
    do {
        lines = logLines(nginx->logDir());
        if (logged("\"POST /getDataNovi.php")) break;
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(logged("\"GET /getDataNovi.php HTTP/1.1\" 200")) << "the access log names the path";
    EXPECT_TRUE(logged("\"POST /getDataNovi.php HTTP/1.1\" 403"));
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('?'), std::string::npos) << line;
        EXPECT_EQ(line.find("Sif="), std::string::npos) << line;
    }
}

// The hub connections each node's log tells of as coming from a client address that `address` matches.
std::array<int, 2> connectsFrom(const std::array<std::string, 2>& logs, const std::string& address)
{
    const std::regex connect("connect #\\d+ from " + address + ":");
    std::array<int, 2> counts{};
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const std::string& log = logs[i];
        counts[i] = static_cast<int>(std::distance(std::sregex_iterator(log.begin(), log.end(), connect), std::sregex_iterator()));
    }
    return counts;
}

TEST_F(TlsFront, HubConnectionsSpreadOverTheNodesAndCountByThePlayersAddresses)
{
    // Ten players at ten addresses: nginx connects to the hubs from 127.0.0.1 for all of them, so only the
    // PROXY header lets more than two in on each node, and the hubs log the players' own addresses.
    std::vector<std::unique_ptr<deploytest::TlsClient>> players;
    for (int i = 0; i < 10; ++i)
        players.push_back(std::make_unique<deploytest::TlsClient>("127.0.0.1" + std::to_string(i + 10), nginx->hubTlsPort()));
    std::array<int, 2> counts{};
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while ((counts = connectsFrom({hubs[0]->log(), hubs[1]->log()}, R"(127\.0\.0\.1\d\d)"))[0] + counts[1] < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(counts[0] + counts[1], 10) << "node 1: " << hubs[0]->log() << "\nnode 2: " << hubs[1]->log();
    // least_conn with its counts shared by nginx's four workers alternates; without the zone each worker
    // would send its first connections all to the first node.
    EXPECT_GE(counts[0], 4) << counts[0] << " and " << counts[1];
    EXPECT_GE(counts[1], 4) << counts[0] << " and " << counts[1];
    for (const auto& player : players) EXPECT_FALSE(player->closedWithin(50ms));
    // nginx logs a hub connection when it ends, with the node it went to.
    players.clear();
    const auto logDeadline = std::chrono::steady_clock::now() + 5s;
    const std::string nodes[] = {"upstream=127.0.0.1:" + std::to_string(hubs[0]->port()),
        "upstream=127.0.0.1:" + std::to_string(hubs[1]->port())};
    std::string accessLog;
    while ((accessLog.find(nodes[0]) == std::string::npos || accessLog.find(nodes[1]) == std::string::npos) &&
        std::chrono::steady_clock::now() < logDeadline) {
        std::this_thread::sleep_for(10ms);
        std::ifstream in(nginx->logDir() / "tessarion-hub-access.log");
        accessLog.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(accessLog.find("127.0.0.110 ["), std::string::npos) << accessLog;
    EXPECT_NE(accessLog.find(nodes[0]), std::string::npos) << accessLog;
    EXPECT_NE(accessLog.find(nodes[1]), std::string::npos) << accessLog;

    // One address beyond what the two nodes take from it: the connection over the limit is closed, and the
    // node's refusal names the player's address.
    std::vector<std::unique_ptr<deploytest::TlsClient>> crowd;
    for (int i = 0; i < 2 * perAddress + 1; ++i)
        crowd.push_back(std::make_unique<deploytest::TlsClient>("127.0.0.2", nginx->hubTlsPort()));
    int closed = 0;
    for (const auto& player : crowd) closed += player->closedWithin(300ms) ? 1 : 0;
    EXPECT_GE(closed, 1);
    EXPECT_TRUE(hubs[0]->waitForLog("refused 127.0.0.2:", 100ms) || hubs[1]->waitForLog("refused 127.0.0.2:", 100ms));
    const auto admitted = connectsFrom({hubs[0]->log(), hubs[1]->log()}, R"(127\.0\.0\.2)");
    EXPECT_LE(admitted[0], perAddress);
    EXPECT_LE(admitted[1], perAddress);
}

// The TLS 1.2 cipher suites the openssl program knows, and whether nginx's `port` agrees to each.
std::vector<std::pair<std::string, bool>> tls12Suites(int port, const fs::path& log)
{
    const fs::path list = log.parent_path() / "ciphers.txt";
    if (!deploytest::run("openssl ciphers -tls1_2 'ALL:COMPLEMENTOFALL:@SECLEVEL=0' > '" + list.string() + "'", log))
        throw std::runtime_error("openssl ciphers failed");
    std::ifstream in(list);
    std::string all;
    std::getline(in, all);
    std::vector<std::pair<std::string, bool>> out;
    std::stringstream names(all);
    for (std::string name; std::getline(names, name, ':');) {
        if (name.rfind("TLS_", 0) == 0) continue;  // TLS 1.3 suites: all of them have forward secrecy
        const bool agreed = deploytest::run("openssl s_client -connect 127.0.0.1:" + std::to_string(port) +
                " -servername localhost -tls1_2 -cipher '" + name + ":@SECLEVEL=0' < /dev/null",
            log);
        out.emplace_back(name, agreed);
    }
    return out;
}

TEST_F(TlsFront, BothPortsOfferOnlySuitesWithForwardSecrecy)
{
    for (const int port : {nginx->httpsPort(), nginx->hubTlsPort()}) {
        SCOPED_TRACE(port);
        const auto suites = tls12Suites(port, file("s_client.log"));
        ASSERT_GT(suites.size(), 20u) << "openssl offered too few suites to tell anything";
        int agreed = 0;
        for (const auto& [name, accepted] : suites) {
            if (!accepted) continue;
            ++agreed;
            EXPECT_EQ(name.rfind("ECDHE-", 0), 0u) << name << " has no forward secrecy";
            EXPECT_TRUE(name.find("GCM") != std::string::npos || name.find("CHACHA20") != std::string::npos) << name;
        }
        EXPECT_GE(agreed, 2) << "the RSA certificate's ECDHE suites must be agreed";
        EXPECT_TRUE(deploytest::run("openssl s_client -connect 127.0.0.1:" + std::to_string(port) +
                " -servername localhost -tls1_3 < /dev/null",
            file("s_client.log")));
    }
}

}  // namespace
