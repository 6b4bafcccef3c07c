// One backend request in flight, for a routine to wait on.
#include "backend/BazaZahtjev.h"

BazaZahtjev::BazaZahtjev(platform::HttpClient& klijent, const std::string& url) : klijent_(klijent) {
    id_ = klijent_.get(url, [stanje = stanje_](platform::HttpResponse odgovor) {
        stanje->odgovor = std::move(odgovor);
        stanje->gotov = true;
    });
}

BazaZahtjev::~BazaZahtjev() {
    if (!stanje_->gotov) klijent_.cancel(id_);
}

bool BazaZahtjev::poll() {
    if (!stanje_->gotov) klijent_.poll();
    return stanje_->gotov;
}
