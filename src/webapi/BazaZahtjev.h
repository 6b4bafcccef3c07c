// One backend request in flight, for a routine to wait on: `co_await *zahtjev;` then read the answer. A
// GET of its own, or the first answer of a write that the outbox sends.
#pragma once

#include "webapi/BazaOdgovori.h"
#include "platform/AsyncOperation.h"
#include "platform/HttpClient.h"
#include "platform/HttpRequest.h"
#include "platform/Log.h"

#include <memory>
#include <optional>
#include <string>

// The platform's awaitable GET with the backend's reading of the answer.
class BazaZahtjev : public platform::AsyncOperation {
public:
    // Starts the GET at once on klijent, which must outlive this request. A request dropped before its
    // answer (its routine was stopped) still goes out to the server; its answer is dropped.
    BazaZahtjev(platform::HttpClient& klijent, const std::string& url)
        : zahtjev_(platform::HttpRequest::start(url, klijent)) {}
    // Done once odgovor holds an answer (the outbox fills it).
    explicit BazaZahtjev(std::shared_ptr<const std::optional<platform::HttpResponse>> odgovor)
        : upis_(std::move(odgovor)) {}

    // The answer of a request that did not go out; its message says why.
    static platform::HttpResponse Neuspjeh(std::string poruka)
    {
        platform::HttpResponse odgovor;
        odgovor.error = platform::HttpError::Network;
        odgovor.message = std::move(poruka);
        return odgovor;
    }
    // A request that failed before it went out (nothing to send it under).
    static std::unique_ptr<BazaZahtjev> Neposlan(std::string poruka)
    {
        return std::make_unique<BazaZahtjev>(std::make_shared<const std::optional<platform::HttpResponse>>(Neuspjeh(std::move(poruka))));
    }

    bool poll() override
    {
        if (zahtjev_ ? !zahtjev_->poll() : !upis_->has_value()) return false;
        if (potpisOdbijen() && !javljeno_) {
            javljeno_ = true;
            platform::logLine(platform::LogKind::Warning, "the backend refused this game's request signature: the game was built with "
                                                          "another signing key (bazaKljuc) than the server's");
        }
        return true;
    }

    bool gotov() const { return zahtjev_ ? zahtjev_->done() : upis_->has_value(); }
    // The platform reported an error: no connection, an error status, a time-out.
    bool neuspjeh() const { return gotov() && primljeno().failed(); }
    // The body as it came; empty after a failure or before the answer.
    std::string tijelo() const { return gotov() && !neuspjeh() ? primljeno().body : std::string(); }
    // The body, or "Greska" after a failure, for senders that treat both alike.
    std::string odgovor() const { return neuspjeh() ? std::string(BazaOdgovori::Greska) : tijelo(); }
    // The backend said that this request's signature does not match its key: this game and the server do
    // not belong together, and no request will succeed until the game is rebuilt or updated.
    bool potpisOdbijen() const { return gotov() && primljeno().refusal == "signature"; }
    // The translation key of the message for a failed request: its own for a refused signature.
    const char* kljucGreske() const { return potpisOdbijen() ? "MP.Greska.DrugaIgra" : "MP.Greska.Greska"; }

private:
    const platform::HttpResponse& primljeno() const { return zahtjev_ ? zahtjev_->response() : **upis_; }

    std::unique_ptr<platform::HttpRequest> zahtjev_;
    std::shared_ptr<const std::optional<platform::HttpResponse>> upis_;
    bool javljeno_ = false;  // the refused signature was logged
};
