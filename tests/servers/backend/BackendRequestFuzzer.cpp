// libFuzzer target: whole requests to the backend's scripts on a real SQLite store. The first byte picks
// the script, the rest is the raw query. Whatever comes, the answer is one of the scripts' own and
// nothing crashes; the seeds are well-formed, signed requests so that the fuzzer starts deep inside.
#include "backend/BackendService.h"
#include "backend/KnownLogins.h"
#include "backend/LimitStore.h"
#include "backend/LoginLimiter.h"
#include "backend/SignUpGate.h"
#include "backend/SqliteStorage.h"
#include "common/Tickets.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace tessarion::backend;

namespace {

constexpr std::array<std::string_view, 19> scripts{"/getDataNovi.php", "/getSesija.php", "/getKartu.php", "/getIzazov.php",
    "/provjeraDeviceID.php", "/addNewUser.php", "/ubaciSliku.php", "/addDataNovi.php", "/addPoeni.php",
    "/getPoeni.php", "/skiniZahtjev.php", "/listaPrijatelja.php", "/dodajPrijatelja.php", "/ubaciUPrijatelje.php",
    "/izbrisiZahtjev.php", "/brisiPrijatelja.php", "/prijaviRijec.php", "/prijaviVaranje.php", "/nepoznato.php"};

struct Backend {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("backend-fuzz-" + std::to_string(getpid()) + ".sqlite");
    std::unique_ptr<SqliteStorage> storage;
    MemoryLimitStore limits;
    LoginLimiter limiter{limits, LoginRules{}, SignUpRules{1 << 30, 1 << 30}};
    tessarion::servers::Tickets tickets{"fuzz-secret"};
    SignUpGate gate{limits, tickets};
    std::unique_ptr<KnownLogins> known;
    std::unique_ptr<BackendService> service;

    Backend()
    {
        auto opened = SqliteStorage::open(path.string(), 1);
        if (!opened) std::abort();
        storage = std::move(*opened);
        known = std::make_unique<KnownLogins>(*storage, tickets, &BackendService::systemUnixSeconds);
        service = std::make_unique<BackendService>(*storage, "fuzz-key", "fuzz-secret", HashCost{1, 8 * 1024},
            defaultStartingStock, limiter, gate, *known);
    }
    // The store's files go with the run (the open store reads on from them until it closes).
    ~Backend()
    {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Backend backend;
    if (size == 0) return 0;
    const std::string_view script = scripts[data[0] % scripts.size()];
    const std::string_view query(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto reply = backend.service->handle(script, query, "127.0.0.1");
    if (script == "/nepoznato.php") {
        if (reply) std::abort();
    } else if (!reply || reply->summary.empty()) {
        std::abort();
    }
    return 0;
}
