// Everything between a language's word lists and a finished board: loading the lists, choosing three
// unused words, laying them out as chains of neighbouring tiles, filling the rest, re-laying the same
// words, matching a traced word, and the stored-to-display conversion of words.
#pragma once

#include "core/ProvjeraInterneta.h"
#include "core/RandomSource.h"

namespace platform {
class Resources;
}

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A board: slot (row - 1) * 5 + column holds that tile's stored-form letter; slot 0 stays empty.
using Tabla = std::array<std::string, 26>;

class Util {
public:
    // Draws from the platform's process-wide generator (repeatable with --seed).
    Util();
    // Draws from the given source, which must outlive this object.
    explicit Util(RandomSource& random);

    // Loads the word lists of stanje().tabla.jezik from the resource "baza" + code into stanje().tabla.pitanje4 ... 9.
    // A missing resource, or a length with fewer than two words, is a data error: it is logged, kept in
    // greska and false is returned; the lists hold what could be read.
    bool Ucitavanje(const platform::Resources& resursi);
    // Fills stanje().tabla.pitanje4 ... 9 from the text of a word list: one word per line (split at line
    // feeds, not trimmed), lines of other lengths ignored. Returns false (and logs) when some length
    // has fewer than two words.
    bool UcitajListe(std::string_view tekst);

    // Generates a board: three unused words (lengths adding up to 22) placed by random walks, the
    // other 3 tiles filled from stanje().tabla.alfabet (never its entry 0). Sets stanje().tabla.putRijeci1 ... 3.
    // Returns false, leaving the outputs alone, only on a data error the lists cannot recover from
    // (see IzaberiRijeci; also an alphabet of fewer than two letters); greska then says why.
    [[nodiscard]] bool IzborRijeci(std::string& r1, std::string& r2, std::string& r3, Tabla& tabla);
    // Chooses rijec1 ... rijec3 that are not in stanje().tabla.vecIzabraneRijeci, appending each to it.
    // When the lists hold no unused combination, the used-word list is cleared once (logged) and the
    // choice repeats; returns false only when even that leaves no choice (lists too small).
    [[nodiscard]] bool IzaberiRijeci();
    // Places one word by a random walk from a random empty cell; its path goes to rijecPut.
    // Returns false when a letter finds no empty neighbour within 99 direction draws.
    bool UbaciRijec(const std::string& rijec);
    // Sets every cell of the grid to " " (empty).
    void BrisanjeMreze();
    // Lays the same three words out again (new paths in stanje().tabla.putRijeci1 ... 3, fresh fillers);
    // words, found flags and used words are left alone. The words must fit the grid together.
    Tabla IzmjesajSlova(const std::string& r1, const std::string& r2, const std::string& r3);

    // 1, 2 or 3 when the traced text (display form) spells that hidden word and it was not found yet
    // (its found flag is then set); 0 otherwise. Matching is by letters, not by tiles.
    static int ProvjeriRezultat(const std::string& rijec);
    // The points a found word gives: one per tile, so the characters of its stored form.
    static int PoeniRijeci(std::string_view rijec);
    // Display form: "1" -> "LJ", "2" -> "NJ", "3" -> "DŽ".
    static std::string ZamjenaSlova(std::string_view rijec);
    // Clears dest, then appends every element of source.
    static void KopirajListu(const std::vector<int>& source, std::vector<int>& dest);
    // MD5 of the UTF-8 text as 32 lower-case hexadecimal digits (request signatures).
    static std::string Md5Sum(std::string_view tekst);
    // Probes internet access with a GET of the configured probe address, without blocking: the answer
    // (ProvjeraInterneta::odgovor) comes in a later frame. Callers look for a marker text of that page.
    static std::unique_ptr<ProvjeraInterneta> CheckInternet();
    // As CheckInternet, probing the given address.
    static std::unique_ptr<ProvjeraInterneta> CheckInternet(const std::string& adresa);

    // Grid: mreza[row][column], rows and columns 1 to 5; " " is an empty cell.
    std::array<std::array<std::string, 6>, 6> mreza{};
    // The words chosen by the last IzaberiRijeci.
    std::string rijec1, rijec2, rijec3;
    // Path of the word placed by the last UbaciRijec.
    std::vector<int> rijecPut;
    // Placement attempts (three-word layouts tried) the last IzborRijeci or IzmjesajSlova took.
    int brojPokusaja = 0;
    // The last data error reported, empty when there was none.
    std::string greska;

private:
    // Up to 100 attempts of placing the three words on a cleared grid; true when one succeeded.
    bool PostaviRijeci(const std::string& r1, const std::string& r2, const std::string& r3);
    // Board array from the grid, empty cells filled with random letters.
    Tabla NapraviTablu();
    // Draws a length from minDuzina to maxDuzina and an entry (never 0) of that list until the word is
    // unused, and records it; empty after too many rejected draws in a row.
    std::string IzvuciRijec(int minDuzina, int maxDuzina);
    // Chooses the three words among the unused ones directly; used when drawing stalls.
    bool IzaberiIzPreostalih();
    void PrijaviGresku(std::string poruka);

    RandomSource& random_;
};
