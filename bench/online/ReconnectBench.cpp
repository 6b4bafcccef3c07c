// Reconnection of the game's match connection after its link comes back: the game's hub client (with its
// sending component, stepped at 60 frames a second of real time) reaches a real tessarion-hub on loopback
// through a link this process cuts and restores (a TCP relay: cut closes every relayed connection and refuses
// new ones). While the link is cut the client queues an acknowledged payload; the other player, a raw
// connection that stays in the room, takes the time from the link's restoration to that payload's arrival.
// Prints the median, p99 and worst of those times.
// Usage: online_reconnect_bench [--samples N]   (TESSARION_BIN names the folder of tessarion-hub)
#include "HubTestSupport.h"

#include "core/ProvjeraInterneta.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "hub/NoobHubSlanje.h"
#include "platform/BuildConfiguration.h"
#include "platform/Engine.h"
#include "platform/ValueEncryptor.h"

#include "common/Asio.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A TCP relay on a loopback port to the hub, on a thread of its own.
class Veza {
public:
    explicit Veza(unsigned short hub) : hub_(hub)
    {
        boost::asio::ip::tcp::endpoint kraj(boost::asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(kraj.protocol());
        acceptor_.set_option(boost::asio::socket_base::reuse_address(true));
        acceptor_.bind(kraj);
        port_ = acceptor_.local_endpoint().port();
        acceptor_.listen();
        Prihvataj();
        nit_ = std::thread([this] { io_.run(); });
    }
    ~Veza()
    {
        rad_.reset();
        io_.stop();
        nit_.join();
    }
    unsigned short port() const { return port_; }

    // Closes every relayed connection and refuses new ones.
    void Prekini()
    {
        Izvrsi([this] {
            acceptor_.close();
            for (auto& par : parovi_)
                for (auto& s : *par) s.close();
            parovi_.clear();
        });
    }
    // Accepts again on the same port.
    void Obnovi()
    {
        Izvrsi([this] {
            boost::asio::ip::tcp::endpoint kraj(boost::asio::ip::make_address("127.0.0.1"), port_);
            acceptor_.open(kraj.protocol());
            acceptor_.set_option(boost::asio::socket_base::reuse_address(true));
            acceptor_.bind(kraj);
            acceptor_.listen();
            Prihvataj();
        });
    }

private:
    using Par = std::array<boost::asio::ip::tcp::socket, 2>;

    void Izvrsi(std::function<void()> posao)
    {
        std::promise<void> gotovo;
        boost::asio::post(io_, [&] {
            posao();
            gotovo.set_value();
        });
        gotovo.get_future().wait();
    }
    void Prihvataj()
    {
        auto par = std::make_shared<Par>(Par{boost::asio::ip::tcp::socket(io_), boost::asio::ip::tcp::socket(io_)});
        acceptor_.async_accept((*par)[0], [this, par](boost::system::error_code greska) {
            if (greska) return;
            boost::system::error_code g;
            (*par)[1].connect({boost::asio::ip::make_address("127.0.0.1"), hub_}, g);
            (*par)[0].set_option(boost::asio::ip::tcp::no_delay(true));
            (*par)[1].set_option(boost::asio::ip::tcp::no_delay(true));
            parovi_.push_back(par);
            Prenosi(par, 0, 1);
            Prenosi(par, 1, 0);
            Prihvataj();
        });
    }
    void Prenosi(std::shared_ptr<Par> par, int od, int ka)
    {
        auto bafer = std::make_shared<std::array<char, 4096>>();
        (*par)[od].async_read_some(boost::asio::buffer(*bafer), [this, par, od, ka, bafer](boost::system::error_code g, std::size_t n) {
            if (g) {
                for (auto& s : *par) s.close();
                return;
            }
            boost::asio::async_write((*par)[ka], boost::asio::buffer(bafer->data(), n), [this, par, od, ka](boost::system::error_code g2, std::size_t) {
                if (!g2) Prenosi(par, od, ka);
            });
        });
    }

    unsigned short hub_;
    unsigned short port_ = 0;
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> rad_{io_.get_executor()};
    boost::asio::ip::tcp::acceptor acceptor_{io_};
    std::vector<std::shared_ptr<Par>> parovi_;
    std::thread nit_;
};

double Procenat(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size())));
    return v[i];
}

}  // namespace

int main(int argc, char** argv)
{
    int uzoraka = 60;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--samples") == 0) uzoraka = std::max(1, std::atoi(argv[i + 1]));

    hubtest::HubProcess hub;
    Veza veza(hub.port());
    platform::BuildConfiguration konfiguracija;
    konfiguracija.overrideHub({"127.0.0.1", veza.port()}, platform::ValueEncryptor::build());
    platform::BuildConfiguration::install(std::move(konfiguracija));

    platform::EngineOptions opcije;
    opcije.frameMode = platform::FrameMode::Stepped;
    opcije.display = platform::DisplayMode::None;
    if (const char* assets = std::getenv("TESSARION_ASSETS")) opcije.assets = assets;
    auto napravljen = platform::Engine::create(opcije);
    if (!napravljen) {
        std::fprintf(stderr, "engine: %s\n", napravljen.error().c_str());
        return 1;
    }
    std::unique_ptr<platform::Engine> engine = std::move(napravljen.value());
    NoobHubSlanje& slanje = NoobHubSlanje::MozeSlati(*engine);
    // The probe asks the backend in the game; here the network is always there.
    slanje.provjeraInterneta = [] { return ProvjeraInterneta::Gotova(NoobHubSlanje::oznakaInterneta); };

    // One frame of the game every 1/60 s of real time: its clocks keep the wall clock's pace.
    auto sljedeci = Clock::now();
    auto korak = [&] {
        engine->step();
        sljedeci += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(sljedeci);
    };

    const std::string soba = "bench";
    auto igrac = std::make_shared<NoobHub>();
    if (!igrac->setupSocket()) {
        std::fprintf(stderr, "no connection to the hub\n");
        return 1;
    }
    igrac->subscribe(hubtest::roomChannel(soba, "gst_a", "gst_a", "gst_b"));
    hubtest::HubTestClient drugi(hub.port());
    if (!drugi.subscribe(hubtest::roomChannel(soba, "gst_b", "gst_a", "gst_b"))) {
        std::fprintf(stderr, "the other player could not join\n");
        return 1;
    }

    std::mt19937 slucaj(7);
    std::vector<double> vremena;
    for (int n = 0; n < uzoraka; ++n) {
        veza.Prekini();
        // The cut is noticed as a closed connection, as when a hub node goes away.
        const std::string pog = "Pog|gst_a|5|" + std::to_string(n);
        const auto prekinutaDo = Clock::now() + std::chrono::milliseconds(300 + slucaj() % 1200);
        bool poslato = false;
        while (Clock::now() < prekinutaDo) {
            igrac->receiveData();
            igrac->poruke.clear();
            if (!poslato && igrac->prekinuta) {
                igrac->sendData(pog, NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
                poslato = true;
            }
            korak();
        }
        if (!poslato) igrac->sendData(pog, NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
        veza.Obnovi();
        const auto obnovljena = Clock::now();
        bool stigla = false;
        while (!stigla && Clock::now() - obnovljena < 10s) {
            igrac->receiveData();
            igrac->poruke.clear();
            korak();
            while (std::optional<std::string> p = drugi.next(1ms)) {
                if (p->rfind(pog + "|V-", 0) == 0 && !stigla) {
                    stigla = true;
                    vremena.push_back(std::chrono::duration<double, std::milli>(Clock::now() - obnovljena).count());
                    drugi.publish(HubPoruke::Potvrda(*p));
                }
            }
        }
        if (!stigla) std::fprintf(stderr, "sample %d: the payload did not arrive within 10 s\n", n);
        // Let the acknowledgement come back before the next cut.
        for (int k = 0; k < 20; ++k) {
            igrac->receiveData();
            igrac->poruke.clear();
            korak();
        }
    }
    if (vremena.empty()) return 1;
    std::printf("reconnect: link restored to first resent payload delivered, %zu samples: median %.0f ms, p99 %.0f ms, "
                "worst %.0f ms (goal p99 < 1000 ms)\n",
        vremena.size(), Procenat(vremena, 50), Procenat(vremena, 99), *std::max_element(vremena.begin(), vremena.end()));
    return vremena.size() == static_cast<std::size_t>(uzoraka) ? 0 : 1;
}
