// Build configuration: the shipped file decrypts under the build key; overrides and bad files.
#include "platform/BuildConfiguration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ServicesTestSupport.h"
#include "platform/ValueEncryptor.h"

namespace platform {
namespace {

// Loads, changes, saves and reloads the build configuration, using the build key to look inside
// its encrypted values. The configuration holds two maps, encrypted and plain, and the overrides
// write to both: addresses are encrypted again under the key passed in, while the probe address
// stays plain. Loading returns either a configuration or an error text, so each test checks the
// result before using it. The shipped file is only read, and everything written goes to a
// temporary folder.
std::filesystem::path shippedFile()
{
    const char* assets = std::getenv("TESSARION_ASSETS");
    return std::filesystem::path(assets != nullptr ? assets : "assets") / BuildConfiguration::kFileName;
}

TEST(BuildConfiguration, ShippedFileDecryptsUnderTheBuildKey)
{
    const auto configuration = BuildConfiguration::load(shippedFile());
    ASSERT_TRUE(configuration) << configuration.error();
    const ValueEncryptor& key = ValueEncryptor::build();
    // Each required name is decrypted as the type the configuration declares for it. Decrypting is
    // not enough for a number, which must also not be negative.
    for (const char* name : config::kEncryptedNames) {
        SCOPED_TRACE(name);
        const std::string& text = configuration->encrypted(name);
        if (BuildConfiguration::holdsText(name)) {
            EXPECT_TRUE(key.tryDecryptString(text).has_value());
        } else {
            const auto value = key.tryDecryptInt(text);
            ASSERT_TRUE(value.has_value());
            EXPECT_GE(*value, 0);
        }
    }
    const auto port = key.tryDecryptInt(configuration->encrypted("hubPort"));
    // The first operand guards the other two: a port that failed to decrypt is never dereferenced.
    EXPECT_TRUE(port && *port >= 1 && *port <= 65535);
    const std::string backend = key.DecryptString(configuration->encrypted("bazaAdresaNOVA"));
    // The backend address must end in a slash, the same form that overriding it produces.
    EXPECT_EQ(backend.back(), '/');
    EXPECT_EQ(configuration->storeLink(), "market://details?id=" + configuration->plain("packageId"));
}

TEST(BuildConfiguration, OverridesReplaceTheAddresses)
{
    const ValueEncryptor& key = ValueEncryptor::build();
    BuildConfiguration configuration;
    // The certificate file is a plain value set apart from the hub address. The connection read
    // back below has to combine it with the transport from the override.
    configuration.setPlain("caFile", "/etc/test-ca.pem");
    configuration.overrideHub({"10.0.0.2", 7200, Transport::Tls}, key);
    configuration.overrideBackend("http://127.0.0.1:9000", key);
    EXPECT_EQ(key.DecryptString(configuration.encrypted("hubHost")), "10.0.0.2");
    EXPECT_EQ(key.DecryptInt(configuration.encrypted("hubPort")), 7200);
    EXPECT_EQ(configuration.hubConnection().transport, Transport::Tls);
    EXPECT_EQ(configuration.hubConnection().caFile, "/etc/test-ca.pem");
    // No transport is given, so the default applies and must replace the Tls left by the earlier
    // override.
    configuration.overrideHub({"10.0.0.2", 7100}, key);
    EXPECT_EQ(configuration.hubConnection().transport, Transport::Plain) << "--hub without tls:// is plain";
    EXPECT_EQ(key.DecryptString(configuration.encrypted("bazaAdresaNOVA")), "http://127.0.0.1:9000/");
    EXPECT_EQ(configuration.plain("probeAddress"), "http://127.0.0.1:9000/") << "the probe asks the backend in use";
    // An address that already ends in a slash is kept as it is, while the one above without a
    // slash gained one.
    configuration.overrideBackend("http://h/x/", key);
    EXPECT_EQ(key.DecryptString(configuration.encrypted("bazaAdresaNOVA")), "http://h/x/");
}

TEST(BuildConfiguration, ParseHubAddress)
{
    const struct {
        const char* text;
        const char* host;  // nullptr: rejected
        int port;
        Transport transport = Transport::Plain;
    } cases[] = {
        {"127.0.0.1:7100", "127.0.0.1", 7100},
        {"hub.example.org:1", "hub.example.org", 1},
        {"[::1]:65535", "::1", 65535},
        {"tls://hub.example.org:7443", "hub.example.org", 7443, Transport::Tls},
        {"tls://[::1]:7443", "::1", 7443, Transport::Tls},
        {"tls://", nullptr, 0},
        {"tls://:7443", nullptr, 0},
        {"tcp://hub.example.org:7100", nullptr, 0},
        {"localhost", nullptr, 0},
        {":7100", nullptr, 0},
        {"host:", nullptr, 0},
        {"host:0", nullptr, 0},
        {"host:65536", nullptr, 0},
        {"host:12ab", nullptr, 0},
        {"host:-5", nullptr, 0},
        {"::1:7100", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = BuildConfiguration::parseHubAddress(c.text);
        // A null host marks text that must be refused, and the port in that row is not looked at.
        if (c.host == nullptr) {
            EXPECT_FALSE(parsed.has_value());
        } else {
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(parsed->host, c.host);
            EXPECT_EQ(parsed->port, c.port);
            EXPECT_EQ(parsed->transport, c.transport);
        }
    }
}

TEST(BuildConfiguration, BadFilesAreReportedWithTheirName)
{
    test::TempFolder dir;
    const auto file = dir.path() / "build.json";
    const struct {
        const char* name;
        const char* content;
        const char* mentions;
    } cases[] = {
        {"not JSON", "{", "not a JSON object"},
        {"no maps", R"({"encrypted":{}})", "\"plain\""},
        {"number instead of text", R"({"encrypted":{"hubPort":7100},"plain":{}})", "only strings"},
        {"names missing", R"({"encrypted":{"hubPort":"x"},"plain":{}})", "bazaAdresaNOVA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unnamed stream closes at the end of this statement, so the content is on disk before
        // the load. Opening it also clears what the previous case wrote.
        std::ofstream(file) << c.content;
        const auto loaded = BuildConfiguration::load(file);
        ASSERT_FALSE(loaded.ok());
        // The message has to name both the file and the reason, so that someone editing it by hand
        // can find the mistake.
        EXPECT_NE(loaded.error().find(file.string()), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find(c.mentions), std::string::npos) << loaded.error();
    }
    EXPECT_FALSE(BuildConfiguration::load(dir.path() / "absent.json").ok());
    // The encrypt tool may open a partial file.
    std::ofstream(file) << R"({"encrypted":{"hubPort":"x"},"plain":{}})";
    EXPECT_TRUE(BuildConfiguration::load(file, BuildConfiguration::Names::Partial).ok());
}

TEST(BuildConfiguration, SaveAndLoadKeepEveryValue)
{
    auto configuration = BuildConfiguration::load(shippedFile());
    ASSERT_TRUE(configuration) << configuration.error();
    // Changing a value in memory first shows that saving writes the current state and not a copy
    // of the file that was loaded.
    configuration->setPlain("packageId", "org.example.other");
    test::TempFolder dir;
    const base::Status saved = configuration->save(dir.path() / "copy.json");
    ASSERT_TRUE(saved.ok()) << saved.error();
    const auto copy = BuildConfiguration::load(dir.path() / "copy.json");
    ASSERT_TRUE(copy) << copy.error();
    EXPECT_EQ(copy->plain("packageId"), "org.example.other");
    for (const char* name : config::kEncryptedNames) EXPECT_EQ(copy->encrypted(name), configuration->encrypted(name));
}

}  // namespace
}  // namespace platform
