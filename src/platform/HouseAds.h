#pragma once
// The advertising layer: our own house advertisements in place of a mobile ads SDK and a network.
//
// Banners and full-screen pages promote the game's own modes; the rewarded "video" is a page with a
// visible countdown that grants its reward at the end. Everything is drawn with engine elements under
// one surviving element, "HouseAds", so it lies above every screen and outlives screen changes like a
// native ad view. Loads complete in the next frame (or fail, when set so), and every event is delivered
// from the frame loop, never from inside the call that caused it.
//
//   auto& ads = platform::HouseAds::initialize(engine, konst.appID);
//   std::weak_ptr<platform::BannerAd> banner = ads.createBanner(konst.oglasBanner_MainMenu, {320, 70}, AdPosition::Bottom);
//   if (auto b = banner.lock()) {
//       b->load(ads.defaultRequest());
//       b->show();                       // visible once loaded
//   }

#include <memory>
#include <string>
#include <vector>

#include "platform/AdTypes.h"
#include "platform/BannerAd.h"
#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/InterstitialAd.h"
#include "platform/RewardedVideo.h"

namespace platform {

class Element;
class Engine;

class HouseAds : public Component {
public:
    // The host element's name among the surviving objects.
    static constexpr const char* kElementName = "HouseAds";

    // Creates the layer of `engine` on the first call; later calls return the same one.
    static HouseAds& initialize(Engine& engine, std::string appId);
    // The layer of `engine`, or nullptr before initialize().
    static HouseAds* find(Engine& engine);

    HouseAds();
    ~HouseAds() override;

    const std::string& appId() const { return appId_; }
    AdRequest defaultRequest() const { return {}; }

    // Loads started from now on succeed or fail as set.
    void setLoadOutcome(AdLoadOutcome outcome) { outcome_ = outcome; }
    AdLoadOutcome loadOutcome() const { return outcome_; }
    // The texts the pages promote, one chosen per page in turn (the shell passes translated ones). A banner
    // on the screen changes to the same promotion in the new texts at once, so it follows the language.
    void setPromotions(std::vector<std::string> texts);
    const std::vector<std::string>& promotions() const { return promotions_; }

    // A new banner (hidden, not loaded); `size` is in canvas units. The layer alone owns it, and hands out
    // only a weak reference: destroy() removes its picture, and the layer frees it in its next frame, after
    // which every holder's reference is empty. A destroyed banner ignores further calls.
    std::weak_ptr<BannerAd> createBanner(std::string adUnit, Vec2 size, AdPosition position);
    // A new full-screen advertisement of `adUnit`, not loaded, owned by the layer like a banner. Earlier ones
    // that are not on the screen are freed (their holders' references empty), so a screen that makes one per
    // visit neither piles them up nor shows a page loaded on an earlier visit.
    std::weak_ptr<InterstitialAd> createInterstitial(std::string adUnit);
    // The one shared rewarded video.
    RewardedVideo& rewardedVideo() { return *rewarded_; }

    void update() override;

private:
    friend class BannerAd;
    friend class InterstitialAd;
    friend class RewardedVideo;

    // The index of the next promotion, and the text of promotion `index` in the current texts.
    std::size_t nextPromotion() { return nextPromotion_++; }
    const std::string& promotion(std::size_t index) const { return promotions_[index % promotions_.size()]; }
    // A full-screen page that blocks the screen below, with a title, the promotion and a close button.
    Element& buildPage(std::string name, const std::string& title, const std::string& text);

    std::string appId_;
    AdLoadOutcome outcome_ = AdLoadOutcome::Succeed;
    std::vector<std::string> promotions_;
    std::size_t nextPromotion_ = 0;
    std::vector<std::shared_ptr<BannerAd>> banners_;
    std::vector<std::shared_ptr<InterstitialAd>> interstitials_;
    std::unique_ptr<RewardedVideo> rewarded_;
};

}  // namespace platform
