// One backend request in flight, for a routine to wait on: `co_await *zahtjev;` then read the answer.
#pragma once

#include "backend/BazaOdgovori.h"
#include "platform/AsyncOperation.h"
#include "platform/HttpClient.h"
#include "platform/HttpRequest.h"
#include "platform/ServiceLog.h"

#include <memory>
#include <string>

// The platform's awaitable GET with the backend's reading of the answer.
class BazaZahtjev : public platform::AsyncOperation {
public:
    // Starts the GET at once on klijent, which must outlive this request. A request dropped before its
    // answer (its routine was stopped) still goes out to the server; its answer is dropped.
    BazaZahtjev(platform::HttpClient& klijent, const std::string& url)
        : zahtjev_(platform::HttpRequest::start(url, klijent)) {}

    bool poll() override
    {
        if (!zahtjev_->poll()) return false;
        if (potpisOdbijen() && !javljeno_) {
            javljeno_ = true;
            platform::logServiceWarning("the backend refused this game's request signature: the game was built with "
                                        "another signing key (bazaKljuc) than the server's");
        }
        return true;
    }

    bool gotov() const { return zahtjev_->done(); }
    // The platform reported an error: no connection, an error status, a time-out.
    bool neuspjeh() const { return gotov() && zahtjev_->response().failed(); }
    // The body as it came; empty after a failure or before the answer.
    std::string tijelo() const { return gotov() && !neuspjeh() ? zahtjev_->response().body : std::string(); }
    // The body, or "Greska" after a failure, for senders that treat both alike.
    std::string odgovor() const { return neuspjeh() ? std::string(BazaOdgovori::Greska) : tijelo(); }
    // The backend said that this request's signature does not match its key: this game and the server do
    // not belong together, and no request will succeed until the game is rebuilt or updated.
    bool potpisOdbijen() const { return gotov() && zahtjev_->response().refusal == "signature"; }
    // The translation key of the message for a failed request: its own for a refused signature.
    const char* kljucGreske() const { return potpisOdbijen() ? "MP.Greska.DrugaIgra" : "MP.Greska.Greska"; }

private:
    std::unique_ptr<platform::HttpRequest> zahtjev_;
    bool javljeno_ = false;  // the refused signature was logged
};
