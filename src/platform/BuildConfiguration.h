#pragma once
// The build configuration: the encrypted game constants and addresses, plus a few plain settings.
//
// The file (assets/config/build.json) holds two maps: "encrypted" (name -> ciphertext of the value
// encryptor under the build key) and "plain" (name -> text). Game code copies the ciphertexts into its
// protected fields as they are and decrypts them at the point of use. Command-line overrides of the hub
// and backend addresses replace the ciphertexts with encryptions of the given values.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/TcpClient.h"

namespace platform {

class ValueEncryptor;

// Names of the encrypted values. Strings: bazaAdresaNOVA (backend base address, ends with "/"), bazaKljuc
// (request signing key), hubHost. Integers: every other name.
namespace config {
inline constexpr const char* kEncryptedNames[] = {
    "bazaAdresaNOVA",
    "bazaKljuc",
    "hubHost",
    "hubPort",
    "dodajCoinsPobjeda",
    "dodajCoinsPrekinuta",
    "dodajCoinsCPU1",
    "dodajCoinsCPU2",
    "dodajCoinsCPU3",
    "dodajCoinsCPU4",
    "dodajCoinsCPU5",
    "gostBrojBombi",
    "gostBrojLed",
    "gostBrojZemljotres",
    "gostBrojPomoc",
    "gostBrojCoins",
    "osvojenLevelNagrada",
    "oglasBrojCoinaNagrada",
    "cijenaPomoc",
    "cijenaZemljotres",
    "cijenaBomba",
    "cijenaLed",
    "stanjeBomba",
    "stanjeLed",
    "stanjeZemljotres",
    "stanjePomoc",
    "pomocKolicina",
};
// Names of the plain settings: the connectivity-probe address, the application package identifier, the
// store's web page prefix (a package identifier is appended), the advertising identifiers, whether the hub
// speaks TLS ("1") or plain TCP (anything else), and the trusted authorities (a PEM file) of the backend's
// https and the hub's TLS, empty for the system's store.
inline constexpr const char* kPlainNames[] = {
    "hubTls",
    "caFile",
    "probeAddress",
    "packageId",
    "storeWebPrefix",
    "appID",
    "oglasBanner_MainMenu",
    "oglasBanner_Multiplayer",
    "oglasInterstitial",
    "oglasRewarded",
};
}  // namespace config

// A hub address given as HOST:PORT (plain TCP) or tls://HOST:PORT.
struct HubAddress {
    std::string host;
    int port = 0;
    Transport transport = Transport::Plain;
};

class BuildConfiguration {
public:
    // The file name inside the assets' config folder.
    static constexpr const char* kFileName = "config/build.json";

    enum class Names {
        All,      // every name of config::kEncryptedNames and config::kPlainNames must be present
        Partial,  // names may be missing (the encrypt tool filling a new file)
    };
    // Reads a configuration file. The error names the file and what is wrong with it (unreadable, not JSON,
    // wrong shape, or a required name missing).
    static base::Result<BuildConfiguration> load(const std::filesystem::path& file, Names required = Names::All);
    // Writes the file back (two maps, names sorted).
    base::Status save(const std::filesystem::path& file) const;

    // The process-wide configuration that game code reads. install() is called once at start-up (by main,
    // after the command-line overrides); shared() asserts that it was.
    static void install(BuildConfiguration configuration);
    static const BuildConfiguration& shared();
    static bool installed();

    // True for the encrypted names that hold text (addresses, key), false for the integer ones.
    static bool holdsText(std::string_view encryptedName);
    static bool isEncryptedName(std::string_view name);
    static bool isPlainName(std::string_view name);

    // The ciphertext of an encrypted value; asserts that `name` is one of config::kEncryptedNames.
    const std::string& encrypted(std::string_view name) const;
    // A plain setting; asserts that `name` is one of config::kPlainNames.
    const std::string& plain(std::string_view name) const;

    void setEncrypted(std::string_view name, std::string ciphertext);
    void setPlain(std::string_view name, std::string value);

    // "--hub [tls://]HOST:PORT": replaces hubHost, hubPort and hubTls.
    void overrideHub(const HubAddress& hub, const ValueEncryptor& encryptor);
    // "--backend URL": replaces bazaAdresaNOVA and the probe address; a "/" is appended when the URL lacks one.
    void overrideBackend(std::string_view url, const ValueEncryptor& encryptor);

    // Parses HOST:PORT, or tls://HOST:PORT for a hub behind TLS (the port 1..65535; the host non-empty,
    // "[v6]" brackets allowed and dropped).
    static std::optional<HubAddress> parseHubAddress(std::string_view text);
    // How to reach the hub: plain or TLS (hubTls), with the trusted authorities (caFile).
    TcpOptions hubConnection() const;
    // "market://details?id=" + package identifier: the store link of the rating prompt and update notice.
    std::string storeLink() const;

private:
    std::map<std::string, std::string, std::less<>> encrypted_;
    std::map<std::string, std::string, std::less<>> plain_;
};

}  // namespace platform
