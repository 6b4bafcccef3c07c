// The main menu, drawn offscreen frame by frame: CPU time per frame (median, 99th percentile) while idle,
// with the guest keyboard open and with a login in flight; then the time from pressing log-in to the
// logged-in menu against a real local hub and backend (median of 20 logins), in real-time frames, and the
// game's own peak memory (this process; the servers are apart).
// Usage: menu_bench [--frames N] [--size WxH] [--logins N]   (run from the build folder: bin/ holds the servers)
#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "core/KljuceviPrefs.h"
#include "webapi/BazaUrl.h"
#include "hub/NoobHubSlanje.h"
#include "platform/BlockingHttpClient.h"
#include "platform/BuildConfiguration.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "support/BenchEngine.h"
#include "support/FrameTimes.h"
#include "support/PeakMemory.h"
#include "platform/Label.h"
#include "platform/Preferences.h"
#include "platform/ValueEncryptor.h"
#include "shell/Main_Menu.h"
#include "app/LocalServers.h"
#include "app/ScreenCatalog.h"
#include "support/FreePort.h"
#include "support/Menu.h"
#include "support/Tap.h"

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Steady clock, so setting the system time can't bend a measured span. Its zero point is
// arbitrary, which makes only differences between two calls meaningful.
double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU per frame over `frames` frames; `each` runs before every frame.
void Measure(platform::Engine& e, const char* what, long frames, const std::function<void()>& each = {})
{
    std::vector<double> ms;
    ms.reserve(frames);
    for (long f = 0; f < frames; ++f) {
        // Runs before t0 is read, so its cost stays out of the figures. The check is needed
        // because calling an empty std::function throws.
        if (each) each();
        const double t0 = bench::ThreadCpuMs();
        e.step();
        // The difference is taken before push_back runs, so storing the sample isn't counted in
        // it.
        ms.push_back(bench::ThreadCpuMs() - t0);
    }
    bench::PrintTimes((std::string(what) + ", cpu per frame").c_str(), ms);
}

void Steps(platform::Engine& e, int n)
{
    for (int i = 0; i < n; ++i) e.step();
}

void ResetLogin()
{
    stanje().profil.ulogovan = stanje().profil.ulogovanBaza = stanje().veza.povezanSever = stanje().profil.ulogovanKaoGost = false;
}

// A stand-in backend on a thread of its own that holds every answer back until pusti(). Stopped and joined
// however the benchmark ends, so an early return (an engine that does not start) leaves no thread running.
struct ZadrzaniBackend {
    httplib::Server server;
    std::mutex mutex;
    std::condition_variable cv;
    bool drzi = true;
    int port = 0;
    std::thread nit;

    ZadrzaniBackend()
    {
        server.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            cv.wait(lock, [this] { return !drzi; });
            res.set_content("Greska", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        nit = std::thread([this] { server.listen_after_bind(); });
    }
    ~ZadrzaniBackend() { zaustavi(); }
    // Every held and later answer goes out.
    void pusti()
    {
        {
            std::lock_guard lock(mutex);
            drzi = false;
        }
        cv.notify_all();
    }
    void zaustavi()
    {
        if (!nit.joinable()) return;
        pusti();
        server.stop();
        nit.join();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    long frames = 1200;
    int width = 1080, height = 1920, logins = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames"))
            frames = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--logins"))
            logins = std::atoi(argv[i + 1]);
        else if (!(!std::strcmp(argv[i], "--size") && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)) {
            std::fprintf(stderr, "usage: %s [--frames N] [--size WxH] [--logins N]\n", argv[0]);
            return 2;
        }
    }
    const std::filesystem::path data = bench::FreshMenuData("menu-bench");

    // A stand-in backend that holds every answer back keeps a login in flight.
    ZadrzaniBackend zadrzi;

    const platform::ValueEncryptor& sifra = platform::ValueEncryptor::build();
    const int hubPort = bench::FreePort(), backendPort = bench::FreePort();
    const std::string backend = "http://127.0.0.1:" + std::to_string(backendPort) + "/";
    std::string kljuc;
    platform::EngineOptions o;
    o.display = platform::DisplayMode::Offscreen;
    o.width = width;
    o.height = height;
    const auto made = bench::startEngine(o, [&](platform::BuildConfiguration& konfiguracija) {
        konfiguracija.overrideHub({"127.0.0.1", static_cast<unsigned short>(hubPort)}, sifra);
        konfiguracija.overrideBackend("http://127.0.0.1:" + std::to_string(zadrzi.port) + "/", sifra);
        kljuc = sifra.DecryptString(konfiguracija.encrypted("bazaKljuc"));
    });
    if (!made) return 1;
    platform::Engine& e = *made;
    if (!bench::OpenMainMenu(e)) return 1;
    Steps(e, 60);
    std::printf("main menu at %dx%d, drawn offscreen\n", width, height);
    Measure(e, "idle", frames);
    bench::Tap(e, "loginGostBtn");
    Measure(e, "guest keyboard open", frames);
    e.find("tastatura")->setActive(false);
    Main_Menu& meni = *e.root().get<Main_Menu>();
    stanje().profil.igracIme = stanje().profil.igracID = "Mjerilo";
    stanje().profil.igracSifra = "abc";
    meni.PovezivanjeNaServere();
    Measure(e, "login in flight", frames);
    zadrzi.pusti();
    // The held login fails now; its message is closed before the real logins.
    for (int i = 0; i < 600 && !e.find("porukaDijalog")->activeInHierarchy(); ++i) {
        e.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    zadrzi.zaustavi();

    // The real servers, as ./play starts them, and one account.
    auto lokalni = platform::BuildConfiguration::load(e.resources().root() / platform::BuildConfiguration::kFileName);
    lokalni->overrideHub({"127.0.0.1", hubPort}, sifra);
    lokalni->overrideBackend(backend, sifra);
    platform::BuildConfiguration::install(std::move(*lokalni));
    stanje().Pokretanje();
    auto serveri = app::LocalServers::ensure(bench::ProgramsFolder(), data);
    if (!serveri) {
        std::fprintf(stderr, "%s\n", serveri.error().c_str());
        return 1;
    }
    const BazaUrl adrese(backend, kljuc);
    if (const auto novi = platform::BlockingHttpClient::get(adrese.addNewUser("Mjerilo", "abc", "uredjaj-mjerila")); novi.body != "OK") {
        std::fprintf(stderr, "the account could not be made: %s %s\n", novi.body.c_str(), novi.message.c_str());
        return 1;
    }
    std::vector<double> vremena;
    for (int i = 0; i < logins; ++i) {
        e.find("porukaDijalog")->setActive(false);
        meni.LogoutClick();
        Steps(e, 5);
        ResetLogin();
        stanje().profil.igracIme = stanje().profil.igracID = "Mjerilo";
        stanje().profil.igracSifra = "abc";
        bench::Tap(e, "loginBtn");
        Steps(e, 20);
        const double pocetak = WallMs();
        bench::Tap(e, "objOsnovni/btnUloguj");
        // Real-time frames: 60 a second, as on a phone.
        double sljedeci = WallMs();
        while (!stanje().profil.ulogovan && WallMs() - pocetak < 10000) {
            e.step();
            sljedeci += 1000.0 / 60;
            const double cekaj = sljedeci - WallMs();
            if (cekaj > 0) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(cekaj * 1000)));
        }
        if (!stanje().profil.ulogovan) {
            platform::Element* poruka = e.find("porukaDijalog/text");
            std::fprintf(stderr, "login %d did not finish (%s)\n", i + 1,
                poruka && poruka->activeInHierarchy() ? poruka->get<platform::Label>()->plainText().c_str() : "no message");
            return 1;
        }
        vremena.push_back(WallMs() - pocetak);
    }
    std::printf("log-in press to logged-in menu against the local hub and backend: median %.1f ms, min %.1f ms, max %.1f ms "
                "(%d logins)\n",
        bench::Percentile(vremena, 0.5), *std::min_element(vremena.begin(), vremena.end()),
        *std::max_element(vremena.begin(), vremena.end()), logins);
    meni.LogoutClick();
    std::printf("game peak memory (this process, not the servers): %.1f MiB\n", bench::PeakKiB() / 1024.0);
    serveri->reset();
    std::filesystem::remove_all(data);
    return 0;
}
