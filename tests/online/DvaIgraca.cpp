// The end-to-end harness.
#include "DvaIgraca.h"

#include "common/Digest.h"

#include "backend/Signature.h"
#include "support/Eventually.h"

#include <httplib.h>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dvaigraca {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened gives an empty string, so a player's output can be asked for before
// the player has created it.
std::string Procitaj(const fs::path& put)
{
    std::ifstream in(put);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The key the development build configuration signs with (tools/config/make-dev-config encrypts this file).
std::string KljucRazvoja()
{
    // TESSARION_ASSETS must be set; the key file is located relative to that folder.
    const fs::path put = fs::path(std::getenv("TESSARION_ASSETS")) / ".." / "tools" / "config" / "dev-signing.key";
    std::string kljuc = Procitaj(put);
    // A line break at the end of the file would otherwise become part of the key and change every
    // signature made with it. The unsigned parameter keeps bytes above 127 from reaching isspace
    // as negative values.
    std::erase_if(kljuc, [](unsigned char c) { return std::isspace(c); });
    if (kljuc.empty()) throw std::runtime_error("no signing key in " + put.string());
    return kljuc;
}

}  // namespace

Serveri::Serveri() : kljuc_(KljucRazvoja()),
                     kljucFajl_(dir_.file("signing.key")),
                     hub_(std::make_unique<hubtest::HubProcess>()),
                     hubPort_(hub_->port())
{
    std::ofstream(kljucFajl_) << kljuc_;
    backend_ = std::make_unique<tessarion::backend::test::BackendProcess>(dir_.file("db.sqlite"), kljucFajl_);
    backendPort_ = backend_->port();
}

Serveri::Serveri(std::string adresa)
    : adresa_(std::move(adresa)),
      kljuc_(KljucRazvoja()),
      kljucFajl_(dir_.file("signing.key")),
      hub_(std::make_unique<hubtest::HubProcess>(std::vector<std::string>{"--bind", "0.0.0.0"})),
      hubPort_(hub_->port())
{
    std::ofstream(kljucFajl_) << kljuc_;
    backend_ = std::make_unique<tessarion::backend::test::BackendProcess>(dir_.file("db.sqlite"), kljucFajl_,
        std::vector<std::string>{"--bind", "0.0.0.0"});
    backendPort_ = backend_->port();
}

void Serveri::ZaustaviHub()
{
    if (!hub_) return;
    hub_->stop();
    hubLog_ += hub_->log() + "(hub stopped)\n";
    hub_.reset();
}

void Serveri::PokreniHub()
{
    if (hub_) return;
    std::vector<std::string> flagovi{"--port", std::to_string(hubPort_)};
    if (adresa_ != "127.0.0.1") flagovi.insert(flagovi.end(), {"--bind", "0.0.0.0"});
    hub_ = std::make_unique<hubtest::HubProcess>(flagovi);
    if (hub_->port() != hubPort_) throw std::runtime_error("the hub did not come back on its port");
}

std::string Serveri::backendUrl() const { return "http://" + adresa_ + ":" + std::to_string(backendPort_) + "/"; }

void Serveri::ZaustaviBackend()
{
    if (!backend_) return;
    backend_->stop(SIGKILL);
    backend_.reset();
}

void Serveri::PokreniBackend()
{
    if (backend_) return;
    std::vector<std::string> flagovi{"--port", std::to_string(backendPort_)};
    if (adresa_ != "127.0.0.1") flagovi.insert(flagovi.end(), {"--bind", "0.0.0.0"});
    backend_ = std::make_unique<tessarion::backend::test::BackendProcess>(dir_.file("db.sqlite"), kljucFajl_, flagovi);
}

fs::path Serveri::Folder(const std::string& ime) const { return fs::path(dir_.file(ime)); }

std::string Serveri::Get(const std::string& putIUpit) const
{
    httplib::Client klijent("127.0.0.1", backendPort_);
    klijent.set_connection_timeout(5);
    klijent.set_read_timeout(10);
    auto odgovor = klijent.Get(putIUpit);
    return odgovor && odgovor->status == 200 ? odgovor->body : "";
}

std::string Serveri::Potpis(const std::string& tekst) const
{
    return tessarion::backend::Signature::md5Hex(tekst + kljuc_);
}

std::string Serveri::PrivatniGet(const std::string& ime, const std::string& lozinka, const std::string& skripta,
    const std::string& upit) const
{
    const std::string s = Potpis(lozinka);
    const std::string token = Get("/getSesija.php?ID=" + ime + "&Sif=" + s + "&dID=test&H=" + Potpis(ime + s));
    const std::string zahtjev = skripta + "?" + upit + "&t=" + token + "&n=1";
    return Get("/" + zahtjev + "&hs=" + tessarion::servers::hmacSha256Hex(token, zahtjev));
}

Igrac::Igrac(const Serveri& serveri, const std::string& mod, int seed, std::vector<std::string> flagovi)
    : Igrac(serveri, mod, seed, std::move(flagovi), "")
{
}

Igrac::Igrac(const Serveri& serveri, const std::string& mod, int seed, std::vector<std::string> flagovi, std::string mreza)
    : izlaz_(serveri.Folder("igrac" + std::to_string(seed) + ".txt"))
{
    const std::string program = (fs::path(std::getenv("TESSARION_BIN")) / "tessarion").string();
    std::vector<std::string> args{program, "--headless", "--assets", std::getenv("TESSARION_ASSETS"),
        "--autoplay=" + mod, "--seed", std::to_string(seed), "--hub", serveri.Adresa() + ":" + std::to_string(serveri.hubPort()),
        "--backend", serveri.backendUrl(), "--data-dir", serveri.Folder("data" + std::to_string(seed)).string(),
        "--clock-rate", std::to_string(kBrzinaSata)};
    args.insert(args.end(), flagovi.begin(), flagovi.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        std::freopen(izlaz_.c_str(), "w", stdout);
        std::freopen((izlaz_.string() + ".err").c_str(), "w", stderr);
        if (!mreza.empty()) {
            const int ns = open(("/var/run/netns/" + mreza).c_str(), O_RDONLY | O_CLOEXEC);
            if (ns < 0 || setns(ns, CLONE_NEWNET) != 0) {
                std::perror(("tessarion: no network namespace " + mreza).c_str());
                _exit(126);
            }
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

Igrac::~Igrac()
{
    // A failed fork leaves -1 here, and kill with -1 would signal every process this user may
    // signal. The waitpid afterwards collects the ended child so that no zombie remains.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string Igrac::Izlaz() const { return Procitaj(izlaz_); }

void Igrac::Zamrzni() { kill(pid_, SIGSTOP); }

void Igrac::Odmrzni() { kill(pid_, SIGCONT); }

std::string Igrac::Opis() const { return Izlaz() + "stderr:\n" + Procitaj(izlaz_.string() + ".err"); }

bool CekajSve(const std::vector<const Igrac*>& igraci, const std::string& tekst, std::chrono::seconds rok)
{
    return testsupport::eventually(
        [&] {
            return std::all_of(igraci.begin(), igraci.end(),
                [&](const Igrac* i) { return i->Izlaz().find(tekst) != std::string::npos; });
        },
        rok, 200ms);
}

std::optional<Mec> PrviMec(const std::string& izlaz)
{
    // The profile contributes four groups. In the final line they follow the result, the score and
    // the points, so they are groups 5 to 8 and the attack counts are 9 and 10. Coins may be
    // negative, hence the optional minus.
    static const std::string profil = "player (\\S+) coins (-?\\d+) xp (\\d+) level (\\d+)";
    static const std::regex pocetak("autoplay: match 1 starts, " + profil);
    static const std::regex kraj("autoplay: match 1 (won|lost) (\\d+):(\\d+), points (\\d+), " + profil +
        ", attacks fired (\\d+) received (\\d+)");
    std::smatch p, k;
    // Both lines are required, so a match that is still running gives no value, just like one that
    // has not started.
    if (!std::regex_search(izlaz, p, pocetak) || !std::regex_search(izlaz, k, kraj)) return std::nullopt;
    Mec m;
    m.prije = {p[1], std::stoi(p[2]), std::stoi(p[3]), std::stoi(p[4])};
    m.pobijedio = k[1] == "won";
    m.ja = std::stoi(k[2]);
    m.on = std::stoi(k[3]);
    m.poeni = std::stoi(k[4]);
    m.poslije = {k[5], std::stoi(k[6]), std::stoi(k[7]), std::stoi(k[8])};
    m.ispalio = std::stoi(k[9]);
    m.primio = std::stoi(k[10]);
    return m;
}

std::vector<Runda> PregledPrvogMeca(const std::string& izlaz)
{
    static const std::regex red("autoplay: review 1 round (\\d+) outcome (\\d+) (\\S+) (-?\\d+) (-?\\d+) (\\S+) "
                                "(-?\\d+) (-?\\d+) (\\S+) (-?\\d+) (-?\\d+)");
    std::vector<Runda> runde;
    for (auto it = std::sregex_iterator(izlaz.begin(), izlaz.end(), red); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        Runda r{std::stoi(m[1]), std::stoi(m[2])};
        for (int i = 0; i < 3; ++i) {
            r.rijeci[i] = m[3 + 3 * i];
            r.ja[i] = std::stoi(m[4 + 3 * i]);
            r.on[i] = std::stoi(m[5 + 3 * i]);
        }
        runde.push_back(r);
    }
    return runde;
}

}  // namespace dvaigraca
