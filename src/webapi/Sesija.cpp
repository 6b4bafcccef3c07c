// The registered player's session with the backend.
#include "webapi/Sesija.h"

#include "core/Stanje.h"
#include "core/KljuceviPrefs.h"
#include "platform/Preferences.h"
#include "platform/ValueEncryptor.h"
#include "base/ParseNumber.h"

namespace {

platform::Preferences& Prefs() { return platform::Preferences::shared(); }

// No saved session is left; the file is written only when there was one.
void ObrisiSnimljenu()
{
    platform::Preferences& prefs = Prefs();
    if (!prefs.hasKey(KljuceviPrefs::IgracSesija) && !prefs.hasKey(KljuceviPrefs::IgracSesijaBroj)) return;
    prefs.deleteKey(KljuceviPrefs::IgracSesija);
    prefs.deleteKey(KljuceviPrefs::IgracSesijaBroj);
    prefs.save();
}

// A token as the backend hands them out: 256 bits as lower-case hex.
bool JeToken(std::string_view tekst)
{
    constexpr std::size_t duzina = 64;
    if (tekst.size() != duzina) return false;
    for (const char znak : tekst)
        if (!((znak >= '0' && znak <= '9') || (znak >= 'a' && znak <= 'f'))) return false;
    return true;
}

}  // namespace

std::optional<std::string> Sesija::Token(std::string_view odgovor)
{
    if (!JeToken(odgovor)) return std::nullopt;
    return std::string(odgovor);
}

bool Sesija::Aktivna() { return !stanje().veza.sesijaToken.empty(); }

void Sesija::Pocni(std::string_view token, bool snimi)
{
    stanje().veza.sesijaToken = platform::ValueEncryptor::build().EncryptString(token);
    stanje().veza.sesijaBroj = 0;
    if (!snimi) return ObrisiSnimljenu();
    platform::Preferences& prefs = Prefs();
    prefs.setString(KljuceviPrefs::IgracSesija, stanje().veza.sesijaToken);
    prefs.setString(KljuceviPrefs::IgracSesijaBroj, "0");
    prefs.save();
}

void Sesija::Zavrsi()
{
    stanje().veza.sesijaToken.clear();
    stanje().veza.sesijaBroj = 0;
    stanje().veza.hubKarta.clear();
    ObrisiSnimljenu();
}

void Sesija::Ucitaj()
{
    stanje().veza.sesijaToken.clear();
    stanje().veza.sesijaBroj = 0;
    const platform::Preferences& prefs = Prefs();
    const std::string sifrovano = prefs.getString(KljuceviPrefs::IgracSesija, "");
    const std::optional<std::string> token = platform::ValueEncryptor::build().tryDecryptString(sifrovano);
    if (!token || !JeToken(*token)) return;
    const std::string broj = prefs.getString(KljuceviPrefs::IgracSesijaBroj, "0");
    const std::optional<std::int64_t> n = base::parseNumber<std::int64_t>(broj);
    // Without its number the session would repeat numbers the server has seen: the next login makes a new one.
    if (!n || *n < 0) return;
    stanje().veza.sesijaToken = sifrovano;
    stanje().veza.sesijaBroj = *n;
}

std::optional<SesijaZahtjeva> Sesija::ZaZahtjeve()
{
    if (!Aktivna()) return std::nullopt;
    const std::optional<std::string> token = platform::ValueEncryptor::build().tryDecryptString(stanje().veza.sesijaToken);
    if (!token) return std::nullopt;
    return SesijaZahtjeva{*token, [] { return SljedeciBroj(); }};
}

std::int64_t Sesija::SljedeciBroj()
{
    const std::int64_t n = ++stanje().veza.sesijaBroj;
    platform::Preferences& prefs = Prefs();
    if (prefs.hasKey(KljuceviPrefs::IgracSesija)) {
        prefs.setString(KljuceviPrefs::IgracSesijaBroj, std::to_string(n));
        prefs.save();
    }
    return n;
}
