// The request URLs of the web backend, one builder per script.
#include "webapi/BazaUrl.h"

#include "webapi/Sesija.h"
#include "core/Stanje.h"
#include "core/Util.h"
#include "core/ZasticeneVrijednosti.h"
#include "platform/HmacSha256.h"

BazaUrl::BazaUrl(std::string adresa, std::string kljuc, std::optional<SesijaZahtjeva> sesija)
    : adresa_(std::move(adresa)),
      kljuc_(std::move(kljuc)),
      sesija_(std::move(sesija)) {}

BazaUrl BazaUrl::IzStanja(const ZasticeneVrijednosti& sifra)
{
    return BazaUrl(sifra.DecryptString(stanje().veza.bazaAdresaNOVA), sifra.DecryptString(stanje().veza.bazaKljuc), Sesija::ZaZahtjeve());
}

BazaUrl BazaUrl::ZaOutbox(const ZasticeneVrijednosti& sifra)
{
    return BazaUrl("", sifra.DecryptString(stanje().veza.bazaKljuc));
}

std::string BazaUrl::Kodiraj(std::string_view vrijednost)
{
    static constexpr char cifre[] = "0123456789ABCDEF";
    std::string rezultat;
    rezultat.reserve(vrijednost.size());
    for (const char znak : vrijednost) {
        const auto bajt = static_cast<unsigned char>(znak);
        const bool slobodan = (bajt >= 'A' && bajt <= 'Z') || (bajt >= 'a' && bajt <= 'z') || (bajt >= '0' && bajt <= '9') || znak == '-' || znak == '.' || znak == '_' || znak == '~';
        if (slobodan) {
            rezultat.push_back(znak);
        } else {
            rezultat.push_back('%');
            rezultat.push_back(cifre[bajt >> 4]);
            rezultat.push_back(cifre[bajt & 0x0F]);
        }
    }
    return rezultat;
}

std::string BazaUrl::Jezik(std::string_view jezik)
{
    std::string malo(jezik);
    for (char& znak : malo) {
        if (znak >= 'A' && znak <= 'Z') znak = static_cast<char>(znak - 'A' + 'a');
    }
    return malo;
}

std::string BazaUrl::Potpis(std::string_view tekst) const
{
    std::string potpisano(tekst);
    potpisano += kljuc_;
    return Util::Md5Sum(potpisano);
}

std::string BazaUrl::Pocetak(std::string_view skripta, std::string_view kljucPrvi, std::string_view vrijednost) const
{
    std::string url = adresa_;
    url.append(skripta).append("?").append(kljucPrvi).append("=").append(Kodiraj(vrijednost));
    return url;
}

std::string BazaUrl::SaRepom(std::string_view adresa, std::string_view zahtjev, std::string_view token, std::int64_t broj)
{
    std::string potpisano(zahtjev);
    potpisano.append("&t=").append(Kodiraj(token)).append("&n=").append(std::to_string(broj));
    // Signed as the server reads it: the script name and the query, without the base address.
    const std::string potpis = platform::HmacSha256::hex(token, potpisano);
    return std::string(adresa).append(potpisano).append("&hs=").append(potpis);
}

std::string BazaUrl::Privatno(std::string url) const
{
    if (!sesija_) return url;
    return SaRepom(adresa_, std::string_view(url).substr(adresa_.size()), sesija_->token, sesija_->sljedeciBroj());
}

std::string BazaUrl::getDataNovi(std::string_view ime, std::string_view sifra, std::string_view uredjaj) const
{
    const std::string s = Potpis(sifra);
    const std::string dID = uredjaj.empty() ? "" : "&dID=" + Kodiraj(uredjaj);
    return Pocetak("getDataNovi.php", "ID", ime) + "&Sif=" + s + dID + "&H=" + Potpis(std::string(ime) + s);
}

std::string BazaUrl::getIzazov() const { return adresa_ + "getIzazov.php"; }

std::string BazaUrl::provjeraDeviceID(std::string_view uredjaj) const
{
    return Pocetak("provjeraDeviceID.php", "dID", uredjaj) + "&h=" + Potpis(uredjaj);
}

std::string BazaUrl::addNewUser(std::string_view ime, std::string_view sifra, std::string_view uredjaj,
    std::string_view izazov, std::string_view nonce) const
{
    const std::string s = Potpis(sifra);
    const std::string rad = izazov.empty() ? "" : "&pw=" + Kodiraj(izazov) + "&pn=" + Kodiraj(nonce);
    return Pocetak("addNewUser.php", "ID", ime) + "&Sif=" + s + "&dID=" + Kodiraj(uredjaj) + "&H=" + Potpis(std::string(ime) + s) + rad;
}

std::string BazaUrl::getSesija(std::string_view ime, std::string_view sifra, std::string_view uredjaj) const
{
    const std::string s = Potpis(sifra);
    return Pocetak("getSesija.php", "ID", ime) + "&Sif=" + s + "&dID=" + Kodiraj(uredjaj) + "&H=" + Potpis(std::string(ime) + s);
}

std::string BazaUrl::getKartu(std::string_view id) const
{
    return Privatno(Pocetak("getKartu.php", "ID", id));
}

std::string BazaUrl::ubaciSliku(std::string_view id, int avatar) const
{
    return Privatno(Pocetak("ubaciSliku.php", "ID", id) + "&s=0" + std::to_string(avatar) + "&h=" + Potpis(id));
}

std::string BazaUrl::addDataNovi(std::string_view id, const Brojaci& b) const
{
    const std::string level = std::to_string(b.level);
    const std::string coins = std::to_string(b.coins);
    std::string upit = Pocetak("addDataNovi.php", "ID", id) + "&c=" + coins;
    for (std::size_t i = 0; i < pojacanja.size(); ++i)
        upit += std::string("&") + pojacanja[i].parametar + "=" + std::to_string(b.zalihe[i]);
    return Privatno(upit + "&xl=" + level + "&xp=" + std::to_string(b.xp) + "&h=" + Potpis(std::string(id) + level + coins));
}

std::string BazaUrl::addPoeni(std::string_view id, TabelaPoena tabela, int poeni, int pobjeda, std::string_view jezik,
    std::string_view kartaMeca) const
{
    const std::string p = "0" + std::to_string(poeni);
    std::string url = Pocetak("addPoeni.php", "ID", id) + "&T=" + std::string(1, static_cast<char>(tabela)) + "&P=" + p + "&Pb=0" + std::to_string(pobjeda) + "&H=" + Potpis(std::string(id) + p) + "&Jz=" + Kodiraj(Jezik(jezik));
    if (!kartaMeca.empty()) url.append("&mt=").append(Kodiraj(kartaMeca));
    return Privatno(std::move(url));
}

std::string BazaUrl::getPoeni(std::string_view id, int kojaTabela, int kojiPeriod, std::string_view jezik) const
{
    const char* tabela = kojaTabela == 1 ? "s" : kojaTabela == 2 ? "m"
                                                                 : "";
    static constexpr const char* periodi[] = {"", "d", "s", "m", "u"};
    const char* period = kojiPeriod >= 1 && kojiPeriod <= 4 ? periodi[kojiPeriod] : "";
    return Pocetak("getPoeni.php", "ID", id) + "&T=" + tabela + "&P=" + period + "&Jz=" + Kodiraj(Jezik(jezik));
}

std::string BazaUrl::skiniZahtjev(std::string_view id) const
{
    return Privatno(Pocetak("skiniZahtjev.php", "ID", id) + "&h=" + Potpis(id));
}

std::string BazaUrl::listaPrijatelja(std::string_view id) const
{
    return Privatno(Pocetak("listaPrijatelja.php", "ID", id) + "&h=" + Potpis(id));
}

std::string BazaUrl::dodajPrijatelja(std::string_view id, std::string_view cilj) const
{
    return Privatno(Pocetak("dodajPrijatelja.php", "ID", id) + "&p=" + Kodiraj(cilj) + "&h=" + Potpis(std::string(id) + std::string(cilj)));
}

std::string BazaUrl::ubaciUPrijatelje(std::string_view id, std::string_view posiljalac) const
{
    return Privatno(Pocetak("ubaciUPrijatelje.php", "ID", id) + "&p=" + Kodiraj(posiljalac) + "&h=" + Potpis(std::string(id) + std::string(posiljalac)));
}

std::string BazaUrl::izbrisiZahtjev(std::string_view id, std::string_view posiljalac) const
{
    return Privatno(Pocetak("izbrisiZahtjev.php", "ID", id) + "&p=" + Kodiraj(posiljalac) + "&h=" + Potpis(posiljalac));
}

std::string BazaUrl::prijaviVaranje(std::string_view id, std::string_view kartaMeca, std::string_view razlog) const
{
    return Privatno(Pocetak("prijaviVaranje.php", "ID", id) + "&mt=" + Kodiraj(kartaMeca) + "&r=" + Kodiraj(razlog) + "&h=" + Potpis(std::string(id) + std::string(kartaMeca)));
}

std::string BazaUrl::brisiPrijatelja(std::string_view id, std::string_view prijatelj) const
{
    return Privatno(Pocetak("brisiPrijatelja.php", "ID", id) + "&p=" + Kodiraj(prijatelj) + "&h=" + Potpis(std::string(id) + std::string(prijatelj)));
}

std::string BazaUrl::prijaviRijec(std::string_view id, std::string_view rijec, std::string_view jezik,
    RazlogPrijave razlog) const
{
    const std::string_view r = KodRazloga(razlog);
    return Privatno(Pocetak("prijaviRijec.php", "ID", id) + "&w=" + Kodiraj(rijec) + "&Jz=" + Kodiraj(Jezik(jezik)) + "&r=" + std::string(r) + "&h=" + Potpis(std::string(id) + std::string(rijec) + std::string(r)));
}
