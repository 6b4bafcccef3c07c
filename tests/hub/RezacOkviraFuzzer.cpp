// libFuzzer target: the hub client's receive cutter on arbitrary bytes arriving in arbitrary pieces.
#include "hub/RezacOkvira.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t komad = data[0] % 32 + 1;
    std::string_view ulaz(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string receiveMsg;
    std::vector<std::string> primljene;
    std::vector<std::string> poruke;
    RezacOkvira::Brojevi brojevi;
    for (std::size_t od = 0; od < ulaz.size(); od += komad) {
        receiveMsg.append(ulaz.substr(od, komad));
        std::size_t prije = poruke.size();
        std::size_t duzinaPrije = receiveMsg.size();
        RezacOkvira::Ishod ishod = RezacOkvira::Izrezi(receiveMsg, "me", primljene, poruke, brojevi);
        if (poruke.size() - prije > RezacOkvira::najviseOkvira || receiveMsg.size() > duzinaPrije)
            std::abort();
        for (std::size_t i = prije; i < poruke.size(); ++i)
            if (RezacOkvira::PopraviUtf8(poruke[i]) != poruke[i])
                std::abort();
        for (const std::string& potvrda : ishod.zaPotvrdu)
            if (potvrda.rfind("JPr|", 0) != 0)
                std::abort();
    }
    return 0;
}
