// Servers of the login tests.
#include "Serveri.h"

#include "core/KljuceviPrefs.h"

#include <fstream>

namespace meni {

PraviServeri::PraviServeri()
{
    const std::string keyFile = dir.file("key");
    // The temporary stream closes at the end of this statement, so the key is completely on disk
    // before the backend is started with the file's path.
    std::ofstream(keyFile) << kljuc;
    backend = std::make_unique<tessarion::backend::test::BackendProcess>(dir.file("db.sqlite"), keyFile);
    hub = std::make_unique<hubtest::HubProcess>();
}

void MeniNaServerima::SetUp()
{
    MeniEkran::SetUp();
    InstalirajKonfiguraciju(serveri.hub->port());
    KoristiBackend(serveri.backend->port(), serveri.kljuc);
    prefs().setString(KljuceviPrefs::jezik, "EN");
    prefs().setInt(KljuceviPrefs::odgledanPrvi, 1);
}

void MeniNaServerima::Ponovo()
{
    ResetujStanje();
    InstalirajKonfiguraciju(serveri.hub->port());
    KoristiBackend(serveri.backend->port(), serveri.kljuc);
    platform::Preferences::install(std::make_unique<platform::Preferences>(podaci / platform::Preferences::kFileName));
    Ucitaj();
}

LazniBackend::LazniBackend()
{
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        ++zahtjevi_;
        zadnji_ = req.target;
        svi_.push_back(req.target);
        pusti_.wait(lock, [this] { return !zadrzi_; });
        const auto svoj = odgovoriSkripti_.find(req.path);
        res.set_content(svoj != odgovoriSkripti_.end() ? svoj->second : odgovor_, "text/plain");
    });
    // One answer per connection: a kept-alive connection would hold stop() for its idle timeout (5 s).
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    nit_ = std::thread([this] { server_.listen_after_bind(); });
}

LazniBackend::~LazniBackend()
{
    // Held answers must be released first, or the join below would wait forever for a handler
    // still blocked on the condition.
    Zadrzi(false);
    server_.stop();
    nit_.join();
}

void LazniBackend::Odgovor(std::string tijelo)
{
    std::lock_guard lock(mutex_);
    odgovor_ = std::move(tijelo);
}

void LazniBackend::Odgovor(std::string skripta, std::string tijelo)
{
    std::lock_guard lock(mutex_);
    odgovoriSkripti_[std::move(skripta)] = std::move(tijelo);
}

std::vector<std::string> LazniBackend::svi()
{
    std::lock_guard lock(mutex_);
    return svi_;
}

void LazniBackend::Zadrzi(bool da)
{
    {
        std::lock_guard lock(mutex_);
        zadrzi_ = da;
    }
    pusti_.notify_all();
}

int LazniBackend::zahtjevi(std::string_view skripta)
{
    std::lock_guard lock(mutex_);
    int n = 0;
    // Compares the start of path and query, so a query after the script name does not matter; each
    // match adds 1.
    for (const std::string& t : svi_)
        n += t.starts_with(skripta);
    return n;
}

std::string LazniBackend::zadnji()
{
    std::lock_guard lock(mutex_);
    return zadnji_;
}

}  // namespace meni
