// Set-up of the social panels' scenarios.
#include "DrustvoFixture.h"

#include "webapi/BazaUrl.h"
#include "social/MPIzbor.h"
#include "core/KljuceviPrefs.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "support/SesijaNaServeru.h"

#include <httplib.h>

namespace drustvo {

void DrustvoEkran::SetUp()
{
    MeniEkran::SetUp();
    meni::InstalirajKonfiguraciju(serveri.hub->port());
    meni::KoristiBackend(serveri.backend->port(), serveri.kljuc);
    prefs().setString(KljuceviPrefs::jezik, "EN");
    prefs().setInt(KljuceviPrefs::odgledanPrvi, 1);
    prefs().setInt(KljuceviPrefs::odgledanDrugi, 1);
}

std::string DrustvoEkran::Backend(const std::string& url)
{
    const std::string baza = "http://127.0.0.1:" + std::to_string(serveri.backend->port());
    httplib::Client klijent(baza);
    auto odgovor = klijent.Get(url.substr(baza.size()));
    return odgovor && odgovor->status == 200 ? odgovor->body : std::string();
}

namespace {
std::string Adresa(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
}  // namespace

BazaUrl DrustvoEkran::Kao(const std::string& ime)
{
    return sesijatest::SaSesijom(Adresa(serveri.backend->port()), serveri.kljuc, ime, "abc", "uredjaj-" + ime);
}

bool DrustvoEkran::Nalog(const std::string& ime, int avatar)
{
    const BazaUrl a(Adresa(serveri.backend->port()), serveri.kljuc);
    const std::string url = a.addNewUser(ime, "abc", "uredjaj-" + ime);
    if (const std::string o = Backend(url); o != "OK") {
        ADD_FAILURE() << url << " -> " << o;
        return false;
    }
    return Backend(Kao(ime).ubaciSliku(ime, avatar)) == "OK";
}

void DrustvoEkran::Prijatelji(const std::string& a, const std::string& b)
{
    ASSERT_EQ(Backend(Kao(a).dodajPrijatelja(a, b)), "OK");
    Backend(Kao(b).ubaciUPrijatelje(b, a));
}

hubtest::HubTestClient& DrustvoEkran::Online(const std::string& id)
{
    prisutni.push_back(std::make_unique<hubtest::HubTestClient>(serveri.hub->port()));
    EXPECT_TRUE(prisutni.back()->subscribe("Tessarion|" + id + "|EN"));
    return *prisutni.back();
}

void DrustvoEkran::Prijava(const std::string& ime)
{
    // As the login window's keyboard sets them.
    stanje().profil.igracIme = stanje().profil.igracID = ime;
    stanje().profil.igracSifra = "abc";
    m().PovezivanjeNaServere();
    ASSERT_TRUE(Cekaj([] { return stanje().profil.ulogovan && stanje().veza.serverPovezan; })) << "login of " << ime;
}

std::vector<std::string> DrustvoEkran::Redovi()
{
    std::vector<std::string> redovi;
    for (platform::Element* red : d.element("friendParent").findAllByTag(MPIzbor::tagFriends)) {
        if (!red->active()) continue;
        const bool online = red->get<platform::Button>()->usable();
        EXPECT_EQ(online, red->find("friendOnline")->get<platform::Label>()->plainText() == "ONLINE");
        redovi.push_back(red->find("friendIme")->get<platform::Label>()->plainText() + (online ? "*" : ""));
    }
    return redovi;
}

bool DrustvoEkran::Usable(std::string_view dugme) { return d.element(dugme).get<platform::Button>()->usable(); }

}  // namespace drustvo
