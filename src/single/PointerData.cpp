// Tile touch detector.
#include "single/PointerData.h"

#include "core/Stanje.h"
#include "platform/Element.h"
#include "base/Verify.h"

#include <charconv>

void PointerData::awake()
{
    const std::string& ime = element().name();
    auto [kraj, greska] = std::from_chars(ime.data(), ime.data() + ime.size(), polje_);
    VERIFY(greska == std::errc{} && kraj == ime.data() + ime.size() && polje_ >= 1 && polje_ <= 25, "PointerData sits on a tile named 1 ... 25");
}

void PointerData::onPointerEnter()
{
    stanje().tabla.polje = polje_;
}

void PointerData::onPointerLeave()
{
    // Leaves arrive before enters, so moving from one tile onto the next ends on the new tile.
    if (stanje().tabla.polje == polje_)
        stanje().tabla.polje = 0;
}
