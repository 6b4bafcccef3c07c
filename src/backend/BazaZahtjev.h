// One backend request in flight, for a routine to wait on: `co_await *zahtjev;` then read the answer.
#pragma once

#include "backend/BazaOdgovori.h"
#include "platform/AsyncOperation.h"
#include "platform/HttpClient.h"
#include "platform/HttpRequest.h"

#include <memory>
#include <string>

// The platform's awaitable GET with the backend's reading of the answer.
class BazaZahtjev : public platform::AsyncOperation {
public:
    // Starts the GET at once on klijent, which must outlive this request. A request dropped before its
    // answer (its routine was stopped) still goes out to the server; its answer is dropped.
    BazaZahtjev(platform::HttpClient& klijent, const std::string& url)
        : zahtjev_(platform::HttpRequest::start(url, klijent)) {}

    bool poll() override { return zahtjev_->poll(); }

    bool gotov() const { return zahtjev_->done(); }
    // The platform reported an error: no connection, an error status, a time-out.
    bool neuspjeh() const { return gotov() && zahtjev_->response().failed(); }
    // The body as it came; empty after a failure or before the answer.
    std::string tijelo() const { return gotov() && !neuspjeh() ? zahtjev_->response().body : std::string(); }
    // The body, or "Greska" after a failure, for senders that treat both alike.
    std::string odgovor() const { return neuspjeh() ? std::string(BazaOdgovori::Greska) : tijelo(); }

private:
    std::unique_ptr<platform::HttpRequest> zahtjev_;
};
