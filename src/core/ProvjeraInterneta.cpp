// The connectivity probe's GET on a client of its own, and its answer cut to the first bytes of the page.
#include "core/ProvjeraInterneta.h"

#include "base/Verify.h"

#include <chrono>

namespace {

// A short time-out of its own: the shared client waits 30 s, far too long to tell whether there is a network.
platform::HttpClient& Klijent()
{
    static platform::HttpClient klijent(std::chrono::milliseconds(5000), ProvjeraInterneta::duzinaOdgovora);
    return klijent;
}

}  // namespace

std::unique_ptr<ProvjeraInterneta> ProvjeraInterneta::Pokreni(const std::string& adresa)
{
    std::unique_ptr<ProvjeraInterneta> provjera(new ProvjeraInterneta());
    provjera->zahtjev_ = platform::HttpRequest::start(adresa, Klijent());
    return provjera;
}

std::unique_ptr<ProvjeraInterneta> ProvjeraInterneta::Gotova(std::string odgovor)
{
    std::unique_ptr<ProvjeraInterneta> provjera(new ProvjeraInterneta());
    provjera->odgovor_ = std::move(odgovor);
    return provjera;
}

bool ProvjeraInterneta::poll()
{
    if (odgovor_ || !zahtjev_->poll())
        return gotova();
    const platform::HttpResponse& odgovor = zahtjev_->response();
    if (odgovor.failed() || odgovor.status < 200 || odgovor.status > 298) {
        odgovor_.emplace();
    } else {
        std::string pocetak(duzinaOdgovora, '\0');
        odgovor.body.copy(pocetak.data(), duzinaOdgovora);
        odgovor_ = std::move(pocetak);
    }
    zahtjev_.reset();
    return true;
}

const std::string& ProvjeraInterneta::odgovor() const
{
    VERIFY(gotova(), "ProvjeraInterneta::odgovor() before the probe answered");
    return *odgovor_;
}
