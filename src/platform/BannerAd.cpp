// A house banner drawn as a rounded strip with one promotion.
#include "platform/BannerAd.h"

#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/HouseAds.h"
#include "platform/Label.h"
#include "platform/Picture.h"

namespace platform {

BannerAd::BannerAd(HouseAds& ads, std::string adUnit, Vec2 size, AdPosition position)
    : ads_(ads),
      adUnit_(std::move(adUnit))
{
    Element& banner = ads.element().addChild("Banner " + adUnit_);
    const float edge = ads.engine().visibleCanvas().y / 2 - size.y / 2;
    banner.setSize(size);
    banner.setPosition({0, position == AdPosition::Top ? edge : -edge});
    banner.setCatchesPointer(true);  // a tap on the banner does not fall through to the screen
    banner.add<Picture>(Color{0.12f, 0.35f, 0.55f, 1.0f}, std::string(), 10);
    Element& text = banner.addChild("Text");
    text.setSize({size.x - 16, size.y - 8});
    Label& label = text.add<Label>(std::string(), 22, Color::white());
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
    element_->find("Text")->get<Label>()->setText(ads_.nextPromotion());
    element_->setActive(wanted_);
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
