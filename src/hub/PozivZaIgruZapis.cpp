// The invitation record.
#include "hub/PozivZaIgruZapis.h"

#include "core/Globals.h"

namespace PozivZaIgruZapis {

// Keeps a single invitation as text entries in a shared map. Primi fills it, and Povuci and Zavrsi
// only switch "Aktivan" off, so the inviter, name and match type stay readable after an answer.
bool Primi(const std::vector<std::string>& f)
{
    if (f.size() < 6 || f[2] != Globals::igracID) return false;
    Globals::pozivZaIgru["Aktivan"] = "1";
    Globals::pozivZaIgru["Ime"] = f[3];
    Globals::pozivZaIgru["Posiljalac"] = f[1];
    Globals::pozivZaIgru["TipIgre"] = f[4];
    Globals::pozivZaIgru["Slika"] = f[5];
    return true;
}

bool Povuci(const std::vector<std::string>& f)
{
    if (f.size() < 3 || f[2] != Globals::igracID) return false;
    auto it = Globals::pozivZaIgru.find("Posiljalac");
    // A late withdrawal must not cancel a newer invitation: if B's replaced A's, A's withdrawal no
    // longer matches "Posiljalac".
    if (it == Globals::pozivZaIgru.end() || it->second != f[1]) return false;
    Globals::pozivZaIgru["Aktivan"] = "0";
    return true;
}

bool Aktivan() { return Polje("Aktivan") == "1"; }

void Zavrsi() { Globals::pozivZaIgru["Aktivan"] = "0"; }

std::string Polje(const char* kljuc)
{
    auto it = Globals::pozivZaIgru.find(kljuc);
    return it == Globals::pozivZaIgru.end() ? std::string() : it->second;
}

int TipIgre() { return Polje("TipIgre") == "1" ? 1 : 2; }

}  // namespace PozivZaIgruZapis
