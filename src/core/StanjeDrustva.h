// The social state: friends, friend requests, game invitations and the downloaded leaderboards.
// Owned by Stanje.
#pragma once

#include <map>
#include <string>
#include <vector>

struct StanjeDrustva {
    std::vector<std::string> prijateljiOnline;
    std::vector<std::string> prijateljiLista;
    // Whole seconds since start of the last online-friends request; -1 = never.
    int vrijemeIzmedjuPrijatelja = -1;
    // Seconds since start of the last friend-request download.
    float vrijemeZahtjev = 0;
    // Pending game invitation: "Posiljalac", "Ime", "TipIgre", "Slika", "Aktivan".
    std::map<std::string, std::string> pozivZaIgru;
    std::string txtTrazimPrijatelja;
    std::map<std::string, int> zahtjevi;
    // The match type last chosen on the friend picker (1 Classic, 2 Fun); the picker opens with it.
    int tipIgrePrijatelj = 2;
    // Per leaderboard ("SR11": language, table 1-2, period 1-4): seconds since start of its last
    // download; -75 marks one never downloaded.
    std::map<std::string, float> vrijemeTabela = nepreuzeteTabele();
    // Per leaderboard: the last downloaded reply.
    std::map<std::string, std::string> dataTabela;

    void reset() { *this = StanjeDrustva{}; }

    // One entry of -75 for every language x table (1-2) x period (1-4).
    static std::map<std::string, float> nepreuzeteTabele();
};
