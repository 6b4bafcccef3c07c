// The guest-name keyboard.
#include "localization/Tastatura.h"

#include "core/Baneri.h"
#include "core/Stanje.h"
#include "core/KljuceviPrefs.h"
#include "core/Utf8.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Preferences.h"

#include <charconv>
namespace {
// Letters of a guest name at most.
constexpr std::size_t najviseSlova = 12;
}  // namespace

bool Tastatura::Pripremi()
{
    if (pripremljena_) return true;
    platform::LayoutBinder b(element());
    raspored.Vezi(b, [this](const std::string& slovo) { TipkaSlovoClick(slovo); });
    b("unosTxt", unosTxt);
    const struct {
        const char* ime;
        std::function<void()> akcija;
    } dugmad[] = {{"dodatnaSlova", [this] { DodatnaSlovaClick(); }}, {"brisanje", [this] { Brisanje_Click(); }},
        {"ok", [this] { OK_Click(); }}};
    platform::Button* nadjena[std::size(dugmad)] = {};
    for (std::size_t i = 0; i < std::size(dugmad); ++i) b(dugmad[i].ime, nadjena[i]);
    if (b.failed()) {
        fail(b.message());
        return false;
    }
    for (std::size_t i = 0; i < std::size(dugmad); ++i) nadjena[i]->setAction(dugmad[i].akcija);
    pripremljena_ = true;
    return true;
}

void Tastatura::onEnable()
{
    if (!Pripremi()) return;
    Baneri::SakrijMainMenu();
    ime_.clear();
    UcitajPrefs();
    unosTxt->setPlainText(ime_);
    raspored.francuskaTastatura = true;
    PodesiTastaturuNaJezik();
}

// However the keyboard closes, the menu's banner comes back.
void Tastatura::onDisable() { Baneri::PrikaziMainMenu(); }

void Tastatura::PodesiTastaturuNaJezik() { raspored.PodesiTastaturuNaJezik(stanje().tabla.jezik); }

void Tastatura::DodatnaSlovaClick() { raspored.DodatnaSlovaClick(stanje().tabla.jezik); }

void Tastatura::TipkaSlovoClick(const std::string& slovo)
{
    if (utf8::length(ime_) >= najviseSlova) return;
    // Only the first letter keeps the key's capital: A, N, A gives "Ana".
    ime_ += ime_.empty() ? slovo : utf8::lower(slovo);
    unosTxt->setPlainText(ime_);
}

void Tastatura::Brisanje_Click()
{
    // Removes the bytes of the last whole character, so a two-byte letter goes in one press.
    if (!ime_.empty()) ime_.resize(ime_.size() - utf8::split(ime_).back().size());
    unosTxt->setPlainText(ime_);
}

// "Ana" at 12.5 seconds gives "gst_Ana12.5", 11 characters. A name of 12 letters takes 16 with the
// prefix and leaves 9 for the time, whose last digits are cut off if it is longer.
std::string Tastatura::GostID(std::string_view ime, float sekunde)
{
    char broj[32];
    // The shortest form of a float fits easily in 32 characters, so only the end pointer is used.
    const auto kraj = std::to_chars(broj, broj + sizeof broj, sekunde).ptr;
    std::string id = "gst_" + std::string(ime) + std::string(broj, kraj);
    // Cut by characters, so a name with letters of two bytes never leaves half a letter.
    return std::string(utf8::prefix(id, najduziID));
}

void Tastatura::OK_Click()
{
    if (ime_.empty()) ime_ = zadanoIme;
    const std::string cisto = provjeriIme ? provjeriIme(ime_) : ime_;
    stanje().profil.igracIme = cisto;
    stanje().profil.igracID = GostID(cisto, static_cast<float>(engine().time().realTime()));
    SnimiPrefs();
    if (loginGost) loginGost();
    element().setActive(false);
}

void Tastatura::UcitajPrefs()
{
    platform::Preferences& prefs = platform::Preferences::shared();
    if (prefs.hasKey(KljuceviPrefs::GostIme)) {
        const std::string ime = prefs.getString(KljuceviPrefs::GostIme, "");
        ime_ = provjeriIme ? provjeriIme(ime) : ime;
    }
}

void Tastatura::SnimiPrefs()
{
    platform::Preferences& prefs = platform::Preferences::shared();
    prefs.setString(KljuceviPrefs::GostIme, ime_);
    prefs.save();
}
