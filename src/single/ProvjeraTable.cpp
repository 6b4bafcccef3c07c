// The whole-board check.
#include "single/ProvjeraTable.h"

#include "core/Utf8.h"
#include "single/Putanja.h"

std::optional<Tabla> ProvjeraTable::IzTeksta(std::string_view slova)
{
    const std::vector<std::string> znakovi = utf8::split(slova);
    if (znakovi.size() != 25)
        return std::nullopt;
    Tabla tabla{};
    for (std::size_t k = 1; k <= 25; ++k)
        tabla[k] = znakovi[k - 1];
    return tabla;
}

bool ProvjeraTable::Cijela(const Tabla& tabla, const std::array<std::string, 3>& rijeci,
    const std::array<std::vector<int>, 3>& putevi)
{
    std::array<bool, 26> zauzeto{};
    for (std::size_t w = 0; w < 3; ++w) {
        const std::vector<std::string> slova = utf8::split(rijeci[w]);
        const std::vector<int>& put = putevi[w];
        if (!Putanja::Lanac(put) || put.size() != slova.size())
            return false;
        for (std::size_t i = 0; i < put.size(); ++i) {
            const auto k = static_cast<std::size_t>(put[i]);
            if (zauzeto[k] || tabla[k] != slova[i])
                return false;
            zauzeto[k] = true;
        }
    }
    return true;
}
