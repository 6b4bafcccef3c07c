#pragma once
// A player's session on a real backend, for tests that write as that player straight to the backend
// rather than through the menu: its private requests must carry the session's tail.

#include "webapi/BazaUrl.h"
#include "webapi/Sesija.h"
#include "platform/BlockingHttpClient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace sesijatest {

// URLs under a fresh session of `ime` (getSesija with `sifra` from `uredjaj`), numbered from 1. Without an
// answered session the test fails and the URLs go without one.
inline BazaUrl SaSesijom(const std::string& adresa, const std::string& kljuc, const std::string& ime,
    const std::string& sifra, const std::string& uredjaj = "uredjaj-probe")
{
    const BazaUrl javni(adresa, kljuc);
    const std::string odgovor = platform::BlockingHttpClient::get(javni.getSesija(ime, sifra, uredjaj)).body;
    const std::optional<std::string> token = Sesija::Token(odgovor);
    if (!token) {
        ADD_FAILURE() << "no session for " << ime << ": " << odgovor;
        return javni;
    }
    auto broj = std::make_shared<std::int64_t>(0);
    return BazaUrl(adresa, kljuc, SesijaZahtjeva{*token, [broj] { return ++*broj; }});
}

}  // namespace sesijatest
