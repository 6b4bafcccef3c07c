// Tile touch detector.
#include "single/PointerData.h"

#include "core/Stanje.h"
#include "platform/Element.h"
#include "base/Verify.h"
#include "base/ParseNumber.h"

void PointerData::awake()
{
    const std::string& ime = element().name();
    polje_ = base::parseNumber<int>(ime).value_or(0);
    VERIFY(polje_ >= 1 && polje_ <= 25, "PointerData sits on a tile named 1 ... 25");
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
