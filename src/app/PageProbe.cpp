// The browser tests' questions about the game, answered from the engine's elements and the game state.
#include "PageProbe.h"

#include "core/Stanje.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/PointerHandler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace app {

namespace {

// How many tiles a board has; tile k is "slovaCanvas/k".
constexpr int kTiles = 25;

nlohmann::json nullWhenEmpty(const std::string& text) { return text.empty() ? nlohmann::json() : nlohmann::json(text); }

}  // namespace

std::string PageProbe::answer(std::string_view question, std::string_view argument) const
{
    if (question == "screen") return nullWhenEmpty(engine_.screenName()).dump();
    if (question == "element") return element(argument);
    if (question == "text") {
        platform::Element* e = engine_.find(argument);
        const platform::Label* label = e ? e->get<platform::Label>() : nullptr;
        return label ? nlohmann::json(label->text()).dump() : "null";
    }
    if (question == "taps") return taps(argument);
    if (question == "language") return nullWhenEmpty(stanje().tabla.jezik).dump();
    if (question == "login") return (stanje().profil.ulogovan ? nullWhenEmpty(stanje().profil.igracIme) : nlohmann::json()).dump();
    if (question == "board") return board();
    return "null";
}

std::string PageProbe::element(std::string_view name) const
{
    platform::Element* e = engine_.find(name);
    if (!e || !e->activeInHierarchy()) return "null";
    // The screen rectangle around the element's four corners (rotated or not), y down as the page's.
    const platform::Rect local = e->localRect();
    const platform::Affine world = e->worldTransform();
    const std::array<platform::Vec2, 4> corners{local.min, {local.max().x, local.min.y}, local.max(),
        {local.min.x, local.max().y}};
    platform::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (const platform::Vec2 corner : corners) {
        const platform::Vec2 p = engine_.canvasToScreen(world.apply(corner));
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return nlohmann::json{{"x", low.x}, {"y", low.y}, {"width", high.x - low.x}, {"height", high.y - low.y}}.dump();
}

std::string PageProbe::taps(std::string_view name) const
{
    platform::Element* e = engine_.find(name);
    if (!e || !e->activeInHierarchy()) return "null";
    // A press goes to the innermost element on the way up that takes clicks, as the engine delivers it.
    for (; e; e = e->parent())
        for (const auto& c : e->components())
            if (auto* h = dynamic_cast<platform::PointerHandler*>(c.get()); h && h->isActive() && h->takesClicks())
                return "true";
    return "false";
}

std::string PageProbe::board() const
{
    if (!engine_.find("slovaCanvas/1")) return "null";
    nlohmann::json tiles = nlohmann::json::array();
    for (int k = 1; k <= kTiles; ++k)
        tiles.push_back(nlohmann::json::parse(element("slovaCanvas/" + std::to_string(k))));
    return nlohmann::json{{"paths", {stanje().tabla.putRijeci1, stanje().tabla.putRijeci2, stanje().tabla.putRijeci3}},
        {"found", {stanje().tabla.rijec1Pog, stanje().tabla.rijec2Pog, stanje().tabla.rijec3Pog}}, {"tiles", tiles}}
        .dump();
}

}  // namespace app
