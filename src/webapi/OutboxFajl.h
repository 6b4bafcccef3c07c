// The outbox's file in the data folder: its entries as text, one line each, read back after a restart.
#pragma once

#include "webapi/OutboxUpis.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// An entry as it is kept: the write, its place in the order, and the sequence number it was signed with
// under which session (0 and empty before its first sending).
struct OutboxUnos {
    std::uint64_t id = 0;
    OutboxUpis upis;
    std::int64_t broj = 0;
    // A fingerprint of the token that broj belongs to (never the token itself).
    std::string sesija;
};

class OutboxFajl {
public:
    OutboxFajl() = delete;

    // The entries as the file's text: a version line, then one line per entry, fields separated by tabs.
    static std::string Tekst(const std::vector<OutboxUnos>& unosi);
    // The entries of a file's text. A damaged line is skipped (and counted in preskoceno); a text of
    // another version gives none.
    static std::vector<OutboxUnos> Citaj(std::string_view tekst, int& preskoceno);
    // True when a write can be kept in a line: no control character (a tab, a line break) in its fields.
    static bool MozeSeZapisati(const OutboxUpis& upis);

    // Writes the entries atomically (temporary file, fsync, rename); the file is readable by its owner
    // only (mode 0600), since it holds requests signed for the player. False after a failure, logged.
    static bool Snimi(const std::filesystem::path& fajl, const std::vector<OutboxUnos>& unosi);
    // The entries of the file, none when there is no file.
    static std::vector<OutboxUnos> Ucitaj(const std::filesystem::path& fajl);
};
