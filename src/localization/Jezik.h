// The current language: its alphabet, its translation table (from the resource "Prevod"), the flag
// shown on the main menu's language button, and the language notice to the hub.
#pragma once

#include <functional>

namespace platform {
class Resources;
}
#include <string>
#include <string_view>
#include <vector>

class Jezik {
public:
    // Switches to stanje().tabla.jezik: sets stanje().tabla.alfabet (an unknown code leaves it), rebuilds
    // stanje().tabla.prevod from the text of "Prevod" (one "code|key|text" entry per line; other languages'
    // and empty lines skipped), tells the main menu the flag and, when the presence connection is up,
    // the hub. A repeated key keeps its first text and a line of the language with fewer than three
    // fields is skipped; both are logged as data errors.
    static void PostaviJezik(std::string_view prevod);
    // As above, reading the resource "Prevod"; a missing resource leaves the table empty and is logged.
    static void PostaviJezik(const platform::Resources& resursi);
    // For a board screen started straight (tests, the demo player) with no language applied: English when
    // stanje().tabla.jezik is empty, and the table of the resources when no alphabet is loaded yet.
    static void PostaviAkoNema(const platform::Resources& resursi);

    // The letters of a language in their fixed order ("1", "2", "3" stand for LJ, NJ, DŽ in
    // Croatian); nullptr for an unknown code.
    static const std::vector<std::string>* Alfabet(std::string_view kod);
    // Index of the language's flag picture on the main menu, -1 for an unknown code.
    static int IndeksZastave(std::string_view kod);
    // The text under kljuc in stanje().tabla.prevod, the key itself when the table lacks it; its first `oznaka`
    // (such as "{s}") replaced by `vrijednost` when one is given.
    static std::string Tekst(std::string_view kljuc, std::string_view oznaka = {}, std::string_view vrijednost = {});

    // Called with the flag index after a switch to a known language; the main menu sets it while it
    // is on screen.
    static inline std::function<void(int)> postaviZastavu;
    // Queues a payload (without acknowledgement) on the presence connection stanje().veza.server; the hub
    // side sets it. Called with "BI" + code, and only while stanje().veza.serverPovezan is set.
    static inline std::function<void(const std::string&)> posaljiNaServer;
};
