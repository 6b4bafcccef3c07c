// Checks of the opponent's claims.
#include "online/ProvjeraPogodaka.h"

#include "core/Util.h"

#include <cmath>

std::string_view ProvjeraPogodaka::Tekst(Razlog razlog)
{
    switch (razlog) {
        case Razlog::NepoznataRijec:
            return "rijec";
        case Razlog::VecPogodjena:
            return "ponovo";
        case Razlog::PogresniPoeni:
            return "poeni";
        case Razlog::Prerano:
            return "prerano";
        case Razlog::PogresanBonus:
            return "bonus";
        case Razlog::Nepotpuno:
            return "nepotpuno";
        case Razlog::PogresanBroj:
            break;
    }
    return "broj";
}

void ProvjeraPogodaka::NovaRunda(const std::array<std::string, 3>& rijeci)
{
    rijeci_ = rijeci;
    pogodjena_ = {};
    pogodjeno_ = 0;
    polja_ = 0;
}

std::optional<ProvjeraPogodaka::Razlog> ProvjeraPogodaka::Odbij(Razlog razlog)
{
    odbijeni_.push_back(razlog);
    return razlog;
}

std::optional<ProvjeraPogodaka::Razlog> ProvjeraPogodaka::Pogodak(int rijec, int poeni, double sekundi)
{
    if (rijec < 1 || rijec > 3)
        return Odbij(Razlog::NepoznataRijec);
    const auto i = static_cast<std::size_t>(rijec - 1);
    if (pogodjena_[i])
        return Odbij(Razlog::VecPogodjena);
    const int vrijedi = Util::PoeniRijeci(rijeci_[i]);
    if (poeni != vrijedi)
        return Odbij(Razlog::PogresniPoeni);
    // One point per tile: the tiles traced so far in the round, this word's included.
    if (sekundi < sekundiPoPolju * (polja_ + vrijedi))
        return Odbij(Razlog::Prerano);
    pogodjena_[i] = true;
    ++pogodjeno_;
    polja_ += vrijedi;
    return std::nullopt;
}

std::optional<ProvjeraPogodaka::Razlog> ProvjeraPogodaka::Zavrsio(int bonus, double sekundi)
{
    if (pogodjeno_ < 3)
        return Odbij(Razlog::Nepotpuno);
    const double preostalo = sekundiRunde - sekundi;
    if (bonus < 0 || bonus > std::floor(preostalo + tolerancijaBonusa))
        return Odbij(Razlog::PogresanBonus);
    return std::nullopt;
}

std::optional<ProvjeraPogodaka::Razlog> ProvjeraPogodaka::Isteklo(int pogodjeno)
{
    if (pogodjeno != pogodjeno_)
        return Odbij(Razlog::PogresanBroj);
    return std::nullopt;
}
