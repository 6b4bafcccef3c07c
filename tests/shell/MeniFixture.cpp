// The main-menu test fixture.
#include "MeniFixture.h"

#include "social/DrustvoEkrani.h"
#include "core/Utf8.h"
#include "hub/NoobHub.h"
#include "platform/Button.h"
#include "shell/AvatariHolder.h"
#include "shell/PorukaDijalog.h"
#include "sound/Zvuk.h"
#include "support/ShippedConfiguration.h"

#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace meni {

void ResetujStanje()
{
    if (stanje().veza.server) stanje().veza.server->closeSocket();
    // A new run reads the same build configuration: the backend the test pointed the game at stays.
    std::string adresa = std::move(stanje().veza.bazaAdresaNOVA);
    std::string kljuc = std::move(stanje().veza.bazaKljuc);
    stanje().reset();
    stanje().veza.bazaAdresaNOVA = std::move(adresa);
    stanje().veza.bazaKljuc = std::move(kljuc);
}

void InstalirajKonfiguraciju(unsigned short hubPort)
{
    const base::Status installed = testsupport::installShippedConfiguration(hubPort);
    ASSERT_TRUE(installed) << installed.error();
    stanje().Pokretanje();
}

void KoristiBackend(int port, const std::string& kljuc)
{
    const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
    stanje().veza.bazaAdresaNOVA = e.EncryptString("http://127.0.0.1:" + std::to_string(port) + "/");
    stanje().veza.bazaKljuc = e.EncryptString(kljuc);
}

MeniEkran::MeniEkran(platform::TestDriver::Options o) : d(o) {}

MeniEkran::~MeniEkran()
{
    ResetujStanje();
    std::error_code ec;
    std::filesystem::remove_all(podaci, ec);
}

void MeniEkran::SetUp()
{
    static int broj = 0;
    podaci = std::filesystem::temp_directory_path() /
        ("tessarion-meni-" + std::to_string(::getpid()) + "-" + std::to_string(++broj));
    std::filesystem::remove_all(podaci);
    std::filesystem::create_directories(podaci);
    platform::DataFolder::use(podaci);
    platform::Preferences::install(std::make_unique<platform::Preferences>(podaci / platform::Preferences::kFileName));
    ResetujStanje();
    InstalirajKonfiguraciju();
    // Nothing listens on port 1 either: no test reaches a backend someone runs on the configured address.
    KoristiBackend(1, "k");
    ShellEkrani::RegistrujGlavniMeni(d.engine());
    DrustvoEkrani::RegistrujKomponente(d.engine());
    SingleEkrani::RegistrujSingle(d.engine());
    NoobHubSlanje::MozeSlati(d.engine()).provjeraInterneta = [] { return ProvjeraInterneta::Gotova(NoobHubSlanje::oznakaInterneta); };
}

// Plays a second device: a new empty folder, with only the language and the first-run mark carried
// over so that the menu opens ready for use.
void MeniEkran::NoviPodaci()
{
    static int broj = 0;
    podaci = std::filesystem::temp_directory_path() /
        ("tessarion-meni-novi-" + std::to_string(::getpid()) + "-" + std::to_string(++broj));
    std::filesystem::remove_all(podaci);
    std::filesystem::create_directories(podaci);
    platform::DataFolder::use(podaci);
    // This has to be a copy, because the install on the next line replaces the shared object the
    // values are read from.
    const platform::Preferences stari = platform::Preferences::shared();
    platform::Preferences::install(std::make_unique<platform::Preferences>(podaci / platform::Preferences::kFileName));
    for (const char* kljuc : {"jezik", "odgledanPrvi"})
        if (stari.hasKey(kljuc)) {
            // The two values have different types. One that reads as a non-empty string, such as
            // "EN", is copied as a string, the other as a number.
            if (std::string s = stari.getString(kljuc, ""); !s.empty())
                prefs().setString(kljuc, s);
            else
                prefs().setInt(kljuc, stari.getInt(kljuc, 0));
        }
    prefs().save();
}

void MeniEkran::Ucitaj()
{
    const base::Status s = d.load(ImenaEkrana::GlavniMeni);
    ASSERT_TRUE(s.ok()) << s.error();
    d.step();
}

void MeniEkran::NovoPokretanje()
{
    ResetujStanje();
    platform::Preferences::install(std::make_unique<platform::Preferences>(podaci / platform::Preferences::kFileName));
    Ucitaj();
}

bool MeniEkran::usable(std::string_view ime) { return d.element(ime).get<platform::Button>()->usable(); }

std::string MeniEkran::poruka() { return d.element("porukaDijalog").get<PorukaDijalog>()->Tekst(); }

Main_Menu& MeniEkran::m()
{
    // Main_Menu sits on the root of its screen, so on another screen the lookup gives null and the
    // exception names the cause.
    Main_Menu* meni = d.engine().root().get<Main_Menu>();
    if (!meni) throw std::runtime_error("the main menu is not loaded");
    return *meni;
}

bool MeniEkran::Cekaj(const std::function<bool()>& uslov, std::chrono::milliseconds rok)
{
    const auto kraj = std::chrono::steady_clock::now() + rok;
    // The condition is checked before the deadline and before a frame is run, so one that already
    // holds returns at once. The short sleep gives sockets and the server processes real time,
    // which frames alone would not.
    while (!uslov()) {
        if (std::chrono::steady_clock::now() > kraj) return false;
        d.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void MeniEkran::Tipka(std::string_view panel, std::string_view slovo)
{
    for (int i = 0; i < 30; ++i) {
        const std::string ime = std::string(panel) + "/tipke/" + std::to_string(i);
        platform::Element& tipka = d.element(ime);
        // Keys are found by caption, so callers don't depend on a layout's numbering. Hidden keys
        // are skipped because they can still carry a caption. The match is exact: S is found, s is
        // not.
        if (tipka.activeInHierarchy() && d.labelText(ime + "/Text") == slovo) {
            d.tap(ime);
            return;
        }
    }
    throw std::runtime_error("no key \"" + std::string(slovo) + "\" on " + std::string(panel));
}

void MeniEkran::Kucaj(std::string_view panel, std::string_view rijec)
{
    // Splits by letter and not by byte, so a letter such as Đ is one tap. A letter the layout
    // lacks ends in the exception from Tipka.
    for (const std::string& slovo : utf8::split(rijec))
        Tipka(panel, slovo);
}

}  // namespace meni
