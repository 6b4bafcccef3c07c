// The invitation record stanje().drustvo.pozivZaIgru as every presence poll keeps it: one invitation at most, a
// newer one overwriting the older; "Aktivan" is "1" while it waits for an answer.
#pragma once

#include <string>
#include <vector>

namespace PozivZaIgruZapis {

// A "GmZ" payload split on "|": when field 2 is the own id and the five fields are there, records
// "Aktivan" "1", "Ime", "Posiljalac", "TipIgre", "Slika" and returns true; otherwise changes nothing.
bool Primi(const std::vector<std::string>& polja);
// A "CnGmZ" payload: when field 2 is the own id and field 1 the recorded inviter, "Aktivan" becomes "0"
// and true is returned; otherwise nothing changes.
bool Povuci(const std::vector<std::string>& polja);
// An invitation waits for an answer.
bool Aktivan();
// The invitation was answered (accepted or declined): "Aktivan" "0".
void Zavrsi();
// The recorded entry, or empty.
std::string Polje(const char* kljuc);
// "TipIgre" as a match type (1 or 2); 2 for anything else.
int TipIgre();

}  // namespace PozivZaIgruZapis
