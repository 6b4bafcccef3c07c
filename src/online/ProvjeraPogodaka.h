// The opponent's claims in a round, checked against the shared board before they count: a find ("Pog")
// must name a word the opponent has not struck yet, with the points that word gives, and cannot come
// sooner than a hand can trace the tiles found so far; "all found" ("PogSve") needs the three finds
// and a bonus the time left allows; the count at clock-out ("VrIst") must be the finds believed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProvjeraPogodaka {
public:
    // Why a claim was dropped; the text names it in the report to the backend.
    enum class Razlog { NepoznataRijec,
        VecPogodjena,
        PogresniPoeni,
        Prerano,
        PogresanBonus,
        Nepotpuno,
        PogresanBroj };
    static std::string_view Tekst(Razlog razlog);

    // The fastest trace believed: seconds per tile, summed over the words found so far in the round and
    // counted from the round's start.
    static constexpr double sekundiPoPolju = 0.15;
    // A claimed bonus may exceed the whole seconds left by this much (the two clocks start apart).
    static constexpr double tolerancijaBonusa = 1.0;
    // The round clock's seconds at a round's start.
    static constexpr double sekundiRunde = 61;
    // Dropped claims after which the match is won against the claimant.
    static constexpr int granica = 3;

    // A new round on the three words (stored form). Earlier finds are forgotten; dropped claims are not.
    void NovaRunda(const std::array<std::string, 3>& rijeci);

    // The checks; `sekundi` is the time since the round began on this side, pauses included (for "all
    // found", the earliest time it can have been sent at). Nothing when the claim
    // holds (a find is then recorded), else why it was dropped (and counted).
    std::optional<Razlog> Pogodak(int rijec, int poeni, double sekundi);
    std::optional<Razlog> Zavrsio(int bonus, double sekundi);
    std::optional<Razlog> Isteklo(int pogodjeno);

    int pogodjeno() const { return pogodjeno_; }
    // The dropped claims of the match, in order.
    const std::vector<Razlog>& odbijeni() const { return odbijeni_; }

private:
    std::optional<Razlog> Odbij(Razlog razlog);

    std::array<std::string, 3> rijeci_;
    std::array<bool, 3> pogodjena_{};
    int pogodjeno_ = 0;
    int polja_ = 0;
    std::vector<Razlog> odbijeni_;
};
