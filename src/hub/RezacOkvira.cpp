// Cutting received hub frames, de-duplicating acknowledged payloads and collecting acknowledgements.
#include "hub/RezacOkvira.h"

#include "hub/HubPoruke.h"

#include <algorithm>

namespace {

// Turns the raw receive buffer into clean payloads for the screens and into work for the caller.
// Izrezi walks the buffer with an offset, repairs each payload through PopraviUtf8, then sorts it:
// acknowledgements go to the result, other payloads to `poruke` unless already recorded. The list
// of recorded payloads belongs to the caller and must survive between calls, or resent copies
// would be delivered again.
constexpr std::string_view zamjena = "\xEF\xBF\xBD";  // U+FFFD

// Length of the valid UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t valjanNiz(std::string_view tekst, std::size_t i)
{
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(tekst[k]); };
    auto nastavak = [&](std::size_t k) { return k < tekst.size() && (b(k) & 0xC0) == 0x80; };
    unsigned char c = b(i);
    if (c < 0x80)
        return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF)
        return nastavak(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!nastavak(i + 1) || !nastavak(i + 2))
            return 0;
        unsigned char d = b(i + 1);
        if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F))  // overlong, surrogate
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!nastavak(i + 1) || !nastavak(i + 2) || !nastavak(i + 3))
            return 0;
        unsigned char d = b(i + 1);
        if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F))  // overlong, above U+10FFFF
            return 0;
        return 4;
    }
    return 0;
}

bool sadrzi(const std::vector<std::string>& lista, std::string_view tekst)
{
    return std::find(lista.begin(), lista.end(), tekst) != lista.end();
}

}  // namespace

std::string RezacOkvira::PopraviUtf8(std::string_view tekst)
{
    std::string out;
    out.reserve(tekst.size());
    for (std::size_t i = 0; i < tekst.size();) {
        std::size_t n = valjanNiz(tekst, i);
        if (n == 0) {
            out += zamjena;
            // Skips one byte only, so valid text right after a broken sequence survives: E2 82 41
            // gives two replacements and then "A".
            ++i;
        } else {
            out.append(tekst.substr(i, n));
            i += n;
        }
    }
    return out;
}

RezacOkvira::Ishod RezacOkvira::Izrezi(std::string& receiveMsg, std::string_view igracID,
    std::vector<std::string>& primljeneUnikatne, std::vector<std::string>& poruke, Brojevi& brojevi)
{
    constexpr std::size_t duzinaOznake = HubPoruke::porukaPocetak.size();
    static_assert(HubPoruke::porukaKraj.size() == duzinaOznake);

    Ishod ishod;
    std::string_view ostatak(receiveMsg);
    std::size_t od = 0;  // the buffer's text before `od` is consumed
    for (int n = 0; n < najviseOkvira;) {
        std::size_t a = receiveMsg.find(HubPoruke::porukaPocetak, od);
        std::size_t b = receiveMsg.find(HubPoruke::porukaKraj, od);
        if (a == std::string::npos || b == std::string::npos)
            break;
        if (b < a) {
            od = b + duzinaOznake;  // a stale tail: no frame, does not count
            continue;
        }
        ++n;
        std::string poruka = PopraviUtf8(ostatak.substr(a + duzinaOznake, b - a - duzinaOznake));
        od = b + duzinaOznake;

        if (HubPoruke::Kod(poruka) == HubPoruke::Br) {
            const std::optional<HubPoruke::PorukaBr> br = HubPoruke::CitajBr(poruka);
            if (!br || (br->oznaka == brojevi.oznaka && br->broj <= brojevi.zadnji))
                continue;
            brojevi.oznaka.assign(br->oznaka);
            brojevi.zadnji = br->broj;
            poruka = std::string(br->poruka);
        }
        if (HubPoruke::Kod(poruka) == HubPoruke::JPr) {
            // The acknowledged payload is everything after "JPr|".
            ishod.potvrdjene.push_back(poruka.size() > HubPoruke::JPr.size() ? poruka.substr(HubPoruke::JPr.size() + 1)
                                                                             : std::string());
            continue;
        }
        bool vecPrimljena = sadrzi(primljeneUnikatne, poruka);
        bool saPotvrdom = HubPoruke::SaPotvrdom(poruka);
        std::optional<std::string_view> posiljalac = HubPoruke::Posiljalac(poruka);
        if (posiljalac && saPotvrdom && *posiljalac != igracID && !vecPrimljena)
            ishod.zaPotvrdu.push_back(HubPoruke::Potvrda(poruka));
        if (!vecPrimljena) {
            if (saPotvrdom)
                primljeneUnikatne.push_back(poruka);
            poruke.push_back(std::move(poruka));
        }
    }
    receiveMsg.erase(0, od);
    return ishod;
}
