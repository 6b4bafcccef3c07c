// A house banner drawn as a rounded strip with one promotion.
#include "platform/BannerAd.h"

#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/HouseAds.h"
#include "platform/Label.h"
#include "platform/Picture.h"

#include <algorithm>

namespace platform {

BannerAd::BannerAd(HouseAds& ads, std::string adUnit, Vec2 size, AdPosition position)
    : ads_(ads),
      adUnit_(std::move(adUnit))
{
    Element& banner = ads.element().addChild("Banner " + adUnit_);
    // Under any full-screen page: a banner the next screen asks for while a page is up does not draw its
    // promotion over the page's.
    banner.setSiblingIndex(0);
    const float edge = ads.engine().visibleCanvas().y / 2 - size.y / 2;
    banner.setSize(size);
    banner.setPosition({0, position == AdPosition::Top ? edge : -edge});
    banner.setCatchesPointer(true);  // a tap on the banner does not fall through to the screen
    banner.add<Picture>(Color{0.09f, 0.13f, 0.32f, 1.0f}, std::string(), 14);
    // The game's mark: a gold letter tile, beside the text on a strip, above it on a tall banner.
    const bool tall = size.y > size.x / 2;
    const float tile = tall ? 72.0f : std::min(46.0f, size.y - 16);
    Element& mark = banner.addChild("Tile");
    mark.setSize({tile, tile});
    mark.setPosition(tall ? Vec2{0, size.y / 2 - 16 - tile / 2} : Vec2{-size.x / 2 + 10 + tile / 2, 0});
    mark.add<Picture>(Color{1.0f, 0.78f, 0.22f, 1.0f}, std::string(), tile / 5);
    Element& letter = mark.addChild("Letter");
    letter.setSize({tile, tile});
    letter.add<Label>("<b>T</b>", static_cast<int>(tile * 0.6f), Color{0.09f, 0.13f, 0.32f, 1.0f});
    Element& text = banner.addChild("Text");
    if (tall) {
        text.setSize({size.x - 24, size.y - tile - 40});
        text.setPosition({0, -tile / 2 - 8});
    } else {
        text.setSize({size.x - tile - 32, size.y - 8});
        text.setPosition({tile / 2 + 6, 0});
    }
    Label& label = text.add<Label>(std::string(), tall ? 28 : 17, Color::white());  // three lines fit a 70-unit strip
    label.setWrap(TextWrap::Wrap);
    banner.setActive(false);
    element_ = &banner;
}

void BannerAd::load(const AdRequest&)
{
    if (destroyed() || state_ == State::Loaded) return;
    state_ = State::Loading;
}

void BannerAd::frame()
{
    if (state_ != State::Loading) return;
    if (ads_.loadOutcome() == AdLoadOutcome::Fail) {
        state_ = State::Failed;  // a failed banner just stays empty
        return;
    }
    state_ = State::Loaded;
    promotion_ = pinned_ ? *pinned_ : ads_.nextPromotion();
    showPromotion();
    element_->setActive(wanted_);
}

void BannerAd::showPromotion()
{
    if (loaded()) element_->find("Text")->get<Label>()->setText(ads_.promotion(promotion_));
}

void BannerAd::setPromotion(std::size_t index)
{
    pinned_ = index;
    promotion_ = index;
    showPromotion();
}

void BannerAd::show()
{
    if (destroyed()) return;
    wanted_ = true;
    element_->setActive(loaded());
}

void BannerAd::hide()
{
    if (destroyed()) return;
    wanted_ = false;
    element_->setActive(false);
}

void BannerAd::destroy()
{
    if (destroyed()) return;
    element_->destroy();
    element_ = nullptr;
    state_ = State::Destroyed;
}

bool BannerAd::visible() const { return element_ != nullptr && element_->activeInHierarchy(); }

}  // namespace platform
