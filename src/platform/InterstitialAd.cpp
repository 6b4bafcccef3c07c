// A house full-screen page; the player closes it with its button.
#include "platform/InterstitialAd.h"

#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/HouseAds.h"

namespace platform {

// Takes one page through load, show and close. load() marks a request that the next frame()
// settles as loaded or failed, and show() uses up a loaded one.
void InterstitialAd::load(const AdRequest&)
{
    if (state_ == State::Loaded || showing()) return;
    state_ = State::Loading;
}

void InterstitialAd::frame()
{
    if (state_ != State::Loading) return;
    state_ = ads_.loadOutcome() == AdLoadOutcome::Fail ? State::Failed : State::Loaded;
}

void InterstitialAd::show()
{
    if (!isLoaded() || showing()) return;
    state_ = State::Empty;  // each load shows once
    page_ = &ads_.buildPage("Interstitial", "Tessarion", ads_.promotion(ads_.nextPromotion()));
    page_->find("Close")->get<Button>()->setAction([this] { close(); });
}

void InterstitialAd::close()
{
    if (!showing()) return;
    page_->destroy();
    // Cleared before the callback runs, so that a load() made inside it is not refused by
    // showing().
    page_ = nullptr;
    if (onClosed_) onClosed_();
}

}  // namespace platform
