// libFuzzer target: a friends-list body and a players-online list from outside, read into the picker's rows
// and with a removal applied; nothing may crash, and every row must come from the list.
#include "social/Prijatelji.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view ulaz(reinterpret_cast<const char*>(data), size);
    // The first line is the online list ("PR" field, "#"-separated), the rest the friends-list body.
    const std::size_t kraj = ulaz.find('\n');
    const std::string_view online = kraj == std::string_view::npos ? std::string_view() : ulaz.substr(0, kraj);
    const std::string_view tijelo = kraj == std::string_view::npos ? ulaz : ulaz.substr(kraj + 1);
    std::vector<std::string> ids;
    for (std::size_t p = 0;;) {
        const std::size_t h = online.find('#', p);
        ids.emplace_back(online.substr(p, h == std::string_view::npos ? online.npos : h - p));
        if (h == std::string_view::npos) break;
        p = h + 1;
    }
    const std::vector<std::string> lista = Prijatelji::CitajListu(tijelo);
    if (lista.size() > Prijatelji::najviseUnosa) std::abort();
    const std::vector<FBPrijatelji> redovi = Prijatelji::Redoslijed(lista, ids);
    if (redovi.size() > lista.size()) std::abort();
    if (!lista.empty()) Prijatelji::BezPrijatelja(lista, Prijatelji::Unos(lista.front()).first);
    return 0;
}
