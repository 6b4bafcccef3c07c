// One backend request in flight, for a routine to wait on: `co_await *zahtjev;` then read the answer.
#pragma once

#include "platform/AsyncOperation.h"
#include "platform/HttpClient.h"
#include "platform/HttpResponse.h"

#include <memory>
#include <string>

class BazaZahtjev : public platform::AsyncOperation {
public:
    // Starts the GET at once on klijent, which must outlive this request.
    BazaZahtjev(platform::HttpClient& klijent, const std::string& url);
    // A request dropped before its answer (its routine was stopped) is cancelled; it has gone out.
    ~BazaZahtjev() override;
    BazaZahtjev(const BazaZahtjev&) = delete;
    BazaZahtjev& operator=(const BazaZahtjev&) = delete;

    // Drives the HTTP client (harmless when the frame loop drives it too) and reports whether the
    // answer has arrived or the request failed.
    bool poll() override;

    bool gotov() const { return stanje_->gotov; }
    // The platform reported an error: no connection, an error status, a time-out.
    bool neuspjeh() const { return stanje_->odgovor.failed(); }
    // The body as it came; empty after a failure.
    std::string tijelo() const { return neuspjeh() ? std::string() : stanje_->odgovor.body; }
    // The body, or "Greska" after a failure, for senders that treat both alike.
    std::string odgovor() const { return neuspjeh() ? std::string("Greska") : stanje_->odgovor.body; }

private:
    // Shared with the completion, which may only run inside the client's poll().
    struct Stanje {
        bool gotov = false;
        platform::HttpResponse odgovor;
    };
    platform::HttpClient& klijent_;
    std::shared_ptr<Stanje> stanje_ = std::make_shared<Stanje>();
    platform::HttpClient::RequestId id_ = 0;
};
