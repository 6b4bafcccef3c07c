// The local hub and backend of ./play: started on the configured loopback ports when nothing listens there,
// reachable with the configuration's signing key, reused when already running, stopped with their owner.
#include "app/LocalServers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <unistd.h>

#include "webapi/BazaUrl.h"
#include "core/Util.h"
#include "hub/NoobHubSlanje.h"
#include "platform/BlockingHttpClient.h"
#include "platform/BuildConfiguration.h"
#include "platform/ValueEncryptor.h"
#include "support/ShippedConfiguration.h"
#include "support/Eventually.h"

#include <boost/asio.hpp>

namespace {

// A loopback port nothing listens on right now.
int freePort()
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

TEST(LocalServers, StartsWhatIsMissingReusesWhatRunsAndStopsWhatItStarted)
{
    auto configuration = testsupport::shippedConfiguration();
    ASSERT_TRUE(configuration) << configuration.error();
    const int hubPort = freePort(), backendPort = freePort();
    const std::string backend = "http://127.0.0.1:" + std::to_string(backendPort) + "/";
    const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
    configuration->overrideHub({"127.0.0.1", hubPort}, e);
    configuration->overrideBackend(backend, e);
    const std::string key = e.DecryptString(configuration->encrypted("bazaKljuc"));
    platform::BuildConfiguration::install(std::move(*configuration));
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("tessarion-local-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::filesystem::path programs = std::getenv("TESSARION_BIN");

    ASSERT_FALSE(app::LocalServers::listening("127.0.0.1", hubPort));
    auto first = app::LocalServers::ensure(programs, data);
    ASSERT_TRUE(first) << first.error();
    EXPECT_TRUE((*first)->startedHub());
    EXPECT_TRUE((*first)->startedBackend());
    EXPECT_TRUE(app::LocalServers::listening("127.0.0.1", hubPort));
    const auto probe = Util::CheckInternet(backend);
    testsupport::eventually([&] { return probe->poll(); }, std::chrono::seconds(10));
    ASSERT_TRUE(probe->gotova()) << "the probe gave no answer within 10 s";
    EXPECT_NE(probe->odgovor().find(NoobHubSlanje::oznakaInterneta), std::string::npos)
        << "the probe finds the local backend's landing page";
    // Signed with the configuration's key, as the game signs.
    const auto answer = platform::BlockingHttpClient::get(BazaUrl(backend, key).provjeraDeviceID("uredjaj-za-probu"));
    EXPECT_EQ(answer.body, "NEMA");
    EXPECT_TRUE(std::filesystem::exists(data / "servers" / "tessarion.db"));
    EXPECT_EQ(std::filesystem::status(data / "servers" / "signing.key").permissions() & std::filesystem::perms::others_read,
        std::filesystem::perms::none);
    const std::filesystem::path secret = data / "servers" / "server-secret.key";
    EXPECT_EQ(std::filesystem::status(secret).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::string secretText;
    std::ifstream(secret) >> secretText;
    EXPECT_TRUE(std::regex_match(secretText, std::regex("[0-9a-f]{64}"))) << "32 random bytes as hex digits";

    auto second = app::LocalServers::ensure(programs, data);
    ASSERT_TRUE(second) << second.error();
    std::string secretAgain;
    std::ifstream(secret) >> secretAgain;
    EXPECT_EQ(secretAgain, secretText) << "made once, then kept";
    EXPECT_FALSE((*second)->startedHub()) << "the running hub is reused";
    EXPECT_FALSE((*second)->startedBackend());
    second->reset();
    EXPECT_TRUE(app::LocalServers::listening("127.0.0.1", hubPort)) << "what it did not start stays";

    first->reset();
    EXPECT_FALSE(app::LocalServers::listening("127.0.0.1", hubPort)) << "stopped with its owner";
    EXPECT_FALSE(app::LocalServers::listening("127.0.0.1", backendPort));
    std::filesystem::remove_all(data);
}

TEST(LocalServers, AddressesElsewhereAreLeftAlone)
{
    for (const char* host : {"127.0.0.1", "127.4.5.6", "localhost", "::1"})
        EXPECT_TRUE(app::LocalServers::loopback(host)) << host;
    for (const char* host : {"10.0.0.1", "hub.example.org", "128.0.0.1", ""})
        EXPECT_FALSE(app::LocalServers::loopback(host)) << host;
}

}  // namespace
