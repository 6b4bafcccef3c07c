// The house advertising layer: the host component, its pages and the per-frame work of every ad.
#include "platform/HouseAds.h"

#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "base/Verify.h"

#include <algorithm>

namespace platform {

// Keeps the advertisements of one engine alive and moves them forward from update(). initialize()
// hangs the component on a surviving element, and find() looks it up there by name. Interstitials
// hold a reference back to the layer, through which they read the load outcome, take promotion
// texts by a running counter and have their page built by buildPage().
HouseAds::HouseAds()
    : promotions_{"Single player: how many levels can you clear?", "Every eighth level earns you a hint",
          "Find the hidden words in five languages", "Two players: race a friend or a stranger on the same board",
          "No network? Beat the computer at five strengths"},
      rewarded_(std::make_unique<RewardedVideo>(*this)) {}

HouseAds::~HouseAds() = default;

HouseAds& HouseAds::initialize(Engine& engine, std::string appId)
{
    // The layer keeps the appId of the first call; one passed to a later call is dropped.
    if (HouseAds* existing = find(engine)) return *existing;
    Element& host = engine.survivors().addChild(kElementName);
    host.setSize({Engine::kCanvasWidth, Engine::kCanvasHeight});
    HouseAds& ads = host.add<HouseAds>();
    ads.appId_ = std::move(appId);
    return ads;
}

HouseAds* HouseAds::find(Engine& engine)
{
    Element* host = engine.survivors().child(kElementName);
    return host != nullptr ? host->get<HouseAds>() : nullptr;
}

void HouseAds::setPromotions(std::vector<std::string> texts)
{
    // promotion() takes its index modulo the size of the list, so an empty list would divide by
    // zero. With five texts, index 7 gives text 2.
    VERIFY(!texts.empty(), "house ads need at least one promotion text");
    promotions_ = std::move(texts);
    nextPromotion_ = 0;
    for (auto& banner : banners_) banner->showPromotion();
}

std::weak_ptr<BannerAd> HouseAds::createBanner(std::string adUnit, Vec2 size, AdPosition position)
{
    banners_.push_back(std::make_shared<BannerAd>(*this, std::move(adUnit), size, position));
    return banners_.back();
}

std::weak_ptr<InterstitialAd> HouseAds::createInterstitial(std::string adUnit)
{
    // Runs before the new one is added, since that one is not showing either and would be freed at
    // once. One on the screen must stay, because the action of its close button holds a plain
    // pointer to it.
    std::erase_if(interstitials_, [](const auto& earlier) { return !earlier->showing(); });
    interstitials_.push_back(std::make_shared<InterstitialAd>(*this, std::move(adUnit)));
    return interstitials_.back();
}

Element& HouseAds::buildPage(std::string name, const std::string& title, const std::string& text)
{
    const Vec2 visible = engine().visibleCanvas();
    Element& page = element().addChild(std::move(name));
    page.setSize(visible);
    page.setCatchesPointer(true);                         // nothing below reacts while the page is up
    page.add<Picture>(Color{0.07f, 0.09f, 0.16f, 1.0f});  // opaque: nothing of the screen below shows through

    // The texts keep a margin inside the narrower canvas of a tall screen.
    const float width = std::min(460.0f, visible.x - 48);
    Element& heading = page.addChild("Title");
    heading.setSize({width, 80});
    heading.setPosition({0, 180});
    heading.add<Label>("<b>" + title + "</b>", 44, Color{1.0f, 0.8f, 0.2f, 1.0f});

    Element& body = page.addChild("Text");
    body.setSize({width, 220});
    body.setPosition({0, 20});
    Label& bodyLabel = body.add<Label>(text, 34, Color::white());
    bodyLabel.setWrap(TextWrap::Wrap);

    Element& close = page.addChild("Close");
    close.setSize({72, 72});
    close.setPosition({visible.x / 2 - 56, visible.y / 2 - 56});
    close.setCatchesPointer(true);
    close.add<Picture>(Color{1, 1, 1, 0.15f}, std::string(), 36);
    close.add<Button>();
    Element& cross = close.addChild("Caption");
    cross.setSize({72, 72});
    cross.add<Label>("X", 36, Color::white());
    return page;
}

void HouseAds::update()
{
    // Between frames no holder is inside a call on a banner, and holders keep weak references only.
    std::erase_if(banners_, [](const auto& banner) { return banner->destroyed(); });
    for (auto& banner : banners_) banner->frame();
    // InterstitialAd::frame() changes nothing but its own state, so the vector keeps its elements
    // during this loop.
    for (auto& interstitial : interstitials_) interstitial->frame();
    rewarded_->frame(engine().time().unscaledDeltaTime());
}

}  // namespace platform
