// The invitation record.
#include "hub/PozivZaIgruZapis.h"

#include "core/Stanje.h"

namespace PozivZaIgruZapis {

bool Primi(const std::vector<std::string>& f)
{
    if (f.size() < 6 || f[2] != stanje().profil.igracID) return false;
    stanje().drustvo.pozivZaIgru["Aktivan"] = "1";
    stanje().drustvo.pozivZaIgru["Ime"] = f[3];
    stanje().drustvo.pozivZaIgru["Posiljalac"] = f[1];
    stanje().drustvo.pozivZaIgru["TipIgre"] = f[4];
    stanje().drustvo.pozivZaIgru["Slika"] = f[5];
    return true;
}

bool Povuci(const std::vector<std::string>& f)
{
    if (f.size() < 3 || f[2] != stanje().profil.igracID) return false;
    auto it = stanje().drustvo.pozivZaIgru.find("Posiljalac");
    if (it == stanje().drustvo.pozivZaIgru.end() || it->second != f[1]) return false;
    stanje().drustvo.pozivZaIgru["Aktivan"] = "0";
    return true;
}

bool Aktivan() { return Polje("Aktivan") == "1"; }

void Zavrsi() { stanje().drustvo.pozivZaIgru["Aktivan"] = "0"; }

std::string Polje(const char* kljuc)
{
    auto it = stanje().drustvo.pozivZaIgru.find(kljuc);
    return it == stanje().drustvo.pozivZaIgru.end() ? std::string() : it->second;
}

int TipIgre() { return Polje("TipIgre") == "1" ? 1 : 2; }

}  // namespace PozivZaIgruZapis
