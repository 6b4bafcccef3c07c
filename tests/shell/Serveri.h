// Servers for the menu's login tests: the real hub and backend on loopback ports of the test, and a loopback
// stand-in backend that answers one chosen body (and can hold its answer back).
#pragma once

#include "HubTestSupport.h"
#include "MeniFixture.h"
#include "servers/backend/BackendProcess.h"
#include "servers/backend/TempDir.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace meni {

// The real tessarion-hub and tessarion-backend, each on a free loopback port, the backend on a fresh SQLite file.
struct PraviServeri {
    PraviServeri();
    const std::string kljuc = "kljuc-za-meni";
    tessarion::backend::test::TempDir dir;
    std::unique_ptr<hubtest::HubProcess> hub;
    std::unique_ptr<tessarion::backend::test::BackendProcess> backend;
};

// The menu against the real servers, in English with the first tutorial watched.
class MeniNaServerima : public MeniEkran {
public:
    void SetUp() override;
    // A new run of the program against the same servers: the shared state back to its start, the menu loaded.
    void Ponovo();

    PraviServeri serveri;
};

// Answers every GET with `odgovor` (a script given its own answer with that one); while `zadrzi` is set
// the answer waits until it is cleared.
class LazniBackend {
public:
    LazniBackend();
    ~LazniBackend();
    int port() const { return port_; }
    void Odgovor(std::string tijelo);
    // The answer of one script (for example "/getSesija.php"), before the common one.
    void Odgovor(std::string skripta, std::string tijelo);
    // Every request so far, path and query, in order.
    std::vector<std::string> svi();
    void Zadrzi(bool da);
    int zahtjevi() const { return zahtjevi_; }
    // Requests so far whose path starts with `skripta` (for example "/getDataNovi.php").
    int zahtjevi(std::string_view skripta);
    // The last request's path and query.
    std::string zadnji();

private:
    httplib::Server server_;
    std::thread nit_;
    std::mutex mutex_;
    std::condition_variable pusti_;
    std::string odgovor_ = "Greska";
    std::map<std::string, std::string, std::less<>> odgovoriSkripti_;
    std::string zadnji_;
    std::vector<std::string> svi_;
    bool zadrzi_ = false;
    std::atomic<int> zahtjevi_{0};
    int port_ = 0;
};

}  // namespace meni
