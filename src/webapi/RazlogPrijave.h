// Why a player reports a hidden word: the two reasons the review offers, and their codes on the wire.
#pragma once

#include <string_view>

enum class RazlogPrijave { Uvredljiva,
    NijeRijec };

// "uvredljiva" (offensive) or "nijeRijec" (not a word), as prijaviRijec.php takes them.
constexpr std::string_view KodRazloga(RazlogPrijave r)
{
    return r == RazlogPrijave::Uvredljiva ? "uvredljiva" : "nijeRijec";
}
