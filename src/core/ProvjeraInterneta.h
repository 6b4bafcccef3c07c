// The connectivity probe without blocking: a GET of the probe address whose answer arrives in a later
// frame, awaited by a routine (co_await) or polled once per frame.
#pragma once

#include "platform/AsyncOperation.h"
#include "platform/HttpRequest.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class ProvjeraInterneta : public platform::AsyncOperation {
public:
    // The answer keeps this many bytes of the page.
    static constexpr std::size_t duzinaOdgovora = 80;

    // Sends the GET of `adresa` at once on the probe's own HTTP client, which gives up after a few seconds.
    static std::unique_ptr<ProvjeraInterneta> Pokreni(const std::string& adresa);
    // A probe that has already answered `odgovor`: for replacements of the probe (tests).
    static std::unique_ptr<ProvjeraInterneta> Gotova(std::string odgovor);

    ProvjeraInterneta(const ProvjeraInterneta&) = delete;
    ProvjeraInterneta& operator=(const ProvjeraInterneta&) = delete;

    // Advances the GET; true once the answer is there.
    bool poll() override;
    bool gotova() const { return odgovor_.has_value(); }
    // On a status from 200 to 298 the first duzinaOdgovora bytes of the body, NUL-padded to exactly that
    // many; otherwise (any failure) "". Only once gotova().
    const std::string& odgovor() const;

private:
    ProvjeraInterneta() = default;

    std::unique_ptr<platform::HttpRequest> zahtjev_;
    std::optional<std::string> odgovor_;
};
