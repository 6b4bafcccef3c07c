// Build-configuration constants, read from the installed configuration.
#include "core/Konst.h"

#include "core/Pojacanja.h"
#include "platform/BuildConfiguration.h"

namespace {
// Each accessor looks up one value by name in the shared BuildConfiguration, through Sifrovano for
// ciphertext and Postavka for plain settings. Both pass on a reference without copying, and
// nothing is cached here, so a returned string is usable only as long as the configuration keeps
// it. The names are string literals that the compiler cannot check against the configuration's
// entries.
const std::string& Sifrovano(const char* ime) { return platform::BuildConfiguration::shared().encrypted(ime); }
const std::string& Postavka(const char* ime) { return platform::BuildConfiguration::shared().plain(ime); }
}  // namespace

std::string Konst::updateIgreLink() { return platform::BuildConfiguration::shared().storeLink(); }
// The joined text is a new string, so it is returned by value; a reference would point to a
// destroyed temporary. No separator is inserted, so the prefix setting must already end with
// whatever has to stand before the package identifier.
std::string Konst::stranicaIgre() { return Postavka("storeWebPrefix") + Postavka("packageId"); }
const std::string& Konst::appID() { return Postavka("appID"); }
const std::string& Konst::oglasBanner_MainMenu() { return Postavka("oglasBanner_MainMenu"); }
const std::string& Konst::oglasBanner_Multiplayer() { return Postavka("oglasBanner_Multiplayer"); }
const std::string& Konst::oglasInterstitial() { return Postavka("oglasInterstitial"); }
const std::string& Konst::oglasRewarded() { return Postavka("oglasRewarded"); }

const std::string& Konst::dodajCoinsPobjeda() { return Sifrovano("dodajCoinsPobjeda"); }
const std::string& Konst::dodajCoinsPrekinuta() { return Sifrovano("dodajCoinsPrekinuta"); }
const std::string& Konst::dodajCoinsCPU1() { return Sifrovano("dodajCoinsCPU1"); }
const std::string& Konst::dodajCoinsCPU2() { return Sifrovano("dodajCoinsCPU2"); }
const std::string& Konst::dodajCoinsCPU3() { return Sifrovano("dodajCoinsCPU3"); }
const std::string& Konst::dodajCoinsCPU4() { return Sifrovano("dodajCoinsCPU4"); }
const std::string& Konst::dodajCoinsCPU5() { return Sifrovano("dodajCoinsCPU5"); }
const std::string& Konst::gostBroj(Pojacanje vrsta) { return Sifrovano(opis(vrsta).kljucGost); }
const std::string& Konst::gostBrojCoins() { return Sifrovano("gostBrojCoins"); }
const std::string& Konst::osvojenLevelNagrada() { return Sifrovano("osvojenLevelNagrada"); }
const std::string& Konst::oglasBrojCoinaNagrada() { return Sifrovano("oglasBrojCoinaNagrada"); }
const std::string& Konst::cijena(Pojacanje vrsta) { return Sifrovano(opis(vrsta).kljucCijena); }
