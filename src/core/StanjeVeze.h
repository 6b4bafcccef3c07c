// The connections to the servers: the two hub clients with the send lists NoobHubSlanje writes, the backend
// address and key, and the registered player's session and hub ticket. Owned by Stanje.
#pragma once

#include "core/SaljiClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NoobHub;

struct StanjeVeze {
    // Presence connection (invitations, keep-alive) and match connection; each has its flag.
    std::shared_ptr<NoobHub> server;
    bool serverPovezan = false;
    std::shared_ptr<NoobHub> server2;
    bool server2Povezan = false;
    bool povezanSever = false;
    bool povezanFB_Slika = false, povezanFB_Ime = false;
    int verzijaServera = 0;

    // Outgoing queue, in the order NoobHub::sendData appended the records.
    std::vector<SaljiClass> poruke;
    // Written acknowledged payloads waiting for "JPr"; at most one record per text.
    std::vector<SaljiClass> poslatePoruke;
    // Every acknowledged payload already delivered to a screen; grows until cleared.
    std::vector<std::string> primljeneUnikatnePoruke;

    // Base address of the web backend and the request-signing key (ciphertext, decrypted before each
    // request).
    std::string bazaAdresaNOVA;
    std::string bazaKljuc;
    // The registered player's session (Sesija): the token as ciphertext of the build's value encryptor
    // ("" without a session) and the last sequence number sent with it.
    std::string sesijaToken;
    std::int64_t sesijaBroj = 0;
    // The hub ticket "id|expiry|mac" (KartaHuba), presented before every registered subscription; "" when
    // none is held.
    std::string hubKarta;

    // Drops both clients (a client still connected closes with its last owner) and empties the send lists.
    void reset() { *this = StanjeVeze{}; }
};
