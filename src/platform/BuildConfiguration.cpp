// Loading, saving and overriding the build configuration file.
#include "platform/BuildConfiguration.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/ValueEncryptor.h"
#include "base/Verify.h"
#include "base/ParseNumber.h"

namespace platform {
namespace {

// Comparing through a string_view compares the text, not the pointers. The array size is deduced,
// so names can be added to the tables without changing a count.
template <std::size_t N>
bool listed(const char* const (&names)[N], std::string_view name)
{
    return std::find_if(std::begin(names), std::end(names), [name](const char* n) { return name == n; }) != std::end(names);
}

std::unique_ptr<BuildConfiguration>& sharedSlot()
{
    static std::unique_ptr<BuildConfiguration> slot;
    return slot;
}

// Reads one {"name": "text"} map; false when it is missing or holds anything but strings.
bool readMap(const nlohmann::json& doc, const char* key, std::map<std::string, std::string, std::less<>>& into)
{
    // The presence test must come first, because indexing a const JSON object with a missing key
    // is not allowed. On a false return `into` may already hold some entries, so the caller has to
    // discard it, as load() does.
    if (!doc.contains(key) || !doc[key].is_object()) return false;
    for (const auto& [name, value] : doc[key].items()) {
        if (!value.is_string()) return false;
        into[name] = value.get<std::string>();
    }
    return true;
}

// Lists the absent names in table order, separated by ", "; an empty result means that the map is
// complete. Names in the map that the table lacks are not reported.
template <std::size_t N>
std::string missingNames(const char* const (&names)[N], const std::map<std::string, std::string, std::less<>>& map)
{
    std::string missing;
    for (const char* name : names) {
        if (map.find(std::string_view(name)) == map.end()) missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    return missing;
}

}  // namespace

base::Result<BuildConfiguration> BuildConfiguration::load(const std::filesystem::path& file, Names required)
{
    const std::optional<std::string> text = AtomicFile::read(file);
    if (!text) return base::Error{file.string() + ": cannot be read"};
    // With exceptions off, a syntax error yields a discarded value, which the next line turns into
    // an ordinary error result.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return base::Error{file.string() + ": not a JSON object"};
    BuildConfiguration configuration;
    if (!readMap(doc, "encrypted", configuration.encrypted_) || !readMap(doc, "plain", configuration.plain_)) return base::Error{file.string() + ": needs the objects \"encrypted\" and \"plain\" holding only strings"};
    // Partial skips only the check for names; both objects must still be present and hold nothing
    // but strings.
    if (required == Names::Partial) return configuration;
    std::string missing = missingNames(config::kEncryptedNames, configuration.encrypted_);
    const std::string missingPlain = missingNames(config::kPlainNames, configuration.plain_);
    // Joins both lists into one message, so a file lacking hubPort and caFile reports "missing
    // hubPort, caFile" in a single run. The separator is added only when the first list has
    // content.
    if (!missingPlain.empty()) missing += (missing.empty() ? "" : ", ") + missingPlain;
    if (!missing.empty()) return base::Error{file.string() + ": missing " + missing};
    return configuration;
}

base::Status BuildConfiguration::save(const std::filesystem::path& file) const
{
    nlohmann::ordered_json doc;
    // Each object is created before its loop, so an empty map is written as {} and not as null or
    // left out, either of which load() would refuse.
    doc["encrypted"] = nlohmann::ordered_json::object();
    for (const auto& [name, value] : encrypted_) doc["encrypted"][name] = value;
    doc["plain"] = nlohmann::ordered_json::object();
    for (const auto& [name, value] : plain_) doc["plain"][name] = value;
    return AtomicFile::write(file, doc.dump(2) + "\n");
}

void BuildConfiguration::install(BuildConfiguration configuration)
{
    // A second call replaces the object, and references obtained from shared() before it are then
    // no longer valid.
    sharedSlot() = std::make_unique<BuildConfiguration>(std::move(configuration));
}

const BuildConfiguration& BuildConfiguration::shared()
{
    VERIFY(sharedSlot(), "BuildConfiguration::install() must run at start-up before the configuration is read");
    return *sharedSlot();
}

bool BuildConfiguration::installed() { return sharedSlot() != nullptr; }

bool BuildConfiguration::holdsText(std::string_view encryptedName)
{
    // A new text value must be added here as well as to kEncryptedNames, since any name not listed
    // here is reported as an integer.
    return encryptedName == "bazaAdresaNOVA" || encryptedName == "bazaKljuc" || encryptedName == "hubHost";
}

bool BuildConfiguration::isEncryptedName(std::string_view name) { return listed(config::kEncryptedNames, name); }

bool BuildConfiguration::isPlainName(std::string_view name) { return listed(config::kPlainNames, name); }

const std::string& BuildConfiguration::encrypted(std::string_view name) const
{
    assert(listed(config::kEncryptedNames, name) && "not an encrypted configuration name");
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call. It is used for names absent from the map, as can happen after a Partial load.
    static const std::string kNone;
    const auto it = encrypted_.find(name);
    return it != encrypted_.end() ? it->second : kNone;
}

const std::string& BuildConfiguration::plain(std::string_view name) const
{
    assert(listed(config::kPlainNames, name) && "not a plain configuration name");
    static const std::string kNone;
    const auto it = plain_.find(name);
    return it != plain_.end() ? it->second : kNone;
}

void BuildConfiguration::setEncrypted(std::string_view name, std::string ciphertext)
{
    // The name is not checked against the table. Assigning to an existing entry changes the string
    // in place, so a reference from encrypted() sees the new text.
    encrypted_.insert_or_assign(std::string(name), std::move(ciphertext));
}

void BuildConfiguration::setPlain(std::string_view name, std::string value)
{
    plain_.insert_or_assign(std::string(name), std::move(value));
}

void BuildConfiguration::overrideHub(const HubAddress& hub, const ValueEncryptor& encryptor)
{
    setEncrypted("hubHost", encryptor.EncryptString(hub.host));
    setEncrypted("hubPort", encryptor.EncryptInt(hub.port));
    // Written for plain TCP too, so that a "1" from the file does not survive an override that
    // names a hub without TLS.
    setPlain("hubTls", hub.transport == Transport::Tls ? "1" : "0");
}

TcpOptions BuildConfiguration::hubConnection() const
{
    // A missing hubTls reads as empty text and so selects plain TCP.
    return {.transport = plain("hubTls") == "1" ? Transport::Tls : Transport::Plain, .caFile = plain("caFile")};
}

void BuildConfiguration::overrideBackend(std::string_view url, const ValueEncryptor& encryptor)
{
    // Request URLs are the base followed directly by the script name.
    std::string base(url);
    // "host/api" becomes "host/api/", a base that already ends in "/" is kept, and empty text
    // becomes "/".
    if (base.empty() || base.back() != '/') base += '/';
    setEncrypted("bazaAdresaNOVA", encryptor.EncryptString(base));
    // The connectivity probe asks the backend in use (its landing page carries the probe's mark): a game
    // pointed at another backend (another port, a test's own) would otherwise find no network and never
    // reconnect a lost hub connection.
    setPlain("probeAddress", base);
}

std::optional<HubAddress> BuildConfiguration::parseHubAddress(std::string_view text)
{
    constexpr std::string_view kTls = "tls://";
    const Transport transport = text.starts_with(kTls) ? Transport::Tls : Transport::Plain;
    if (transport == Transport::Tls) text.remove_prefix(kTls.size());
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view portText = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        return std::nullopt;  // an IPv6 address needs its brackets
    }
    const std::optional<int> port = base::parseNumber<int>(portText);
    if (host.empty() || !port || *port < 1 || *port > 65535) return std::nullopt;
    return HubAddress{std::string(host), *port, transport};
}

std::string BuildConfiguration::storeLink() const { return "market://details?id=" + plain("packageId"); }

}  // namespace platform
