// The house rewarded video: a countdown page, its reward and its events.
#include "platform/RewardedVideo.h"

#include <cmath>

#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/HouseAds.h"
#include "platform/Label.h"

namespace platform {

// `event` is a member pointer that picks which handler of each set to call. The arguments are
// passed on as plain lvalues, not forwarded, because several handlers receive the same ones and
// the first must not move them away.
template <class Event, class... Args>
void RewardedVideo::emit(Event RewardedHandlers::*event, Args&&... args)
{
    // A handler may subscribe or unsubscribe while the event goes round: deliver to a copy.
    const std::vector<Subscriber> receivers = subscribers_;
    for (const Subscriber& s : receivers) {
        if (const auto& handler = s.handlers.*event) handler(args...);
    }
}

// Only records the request; the outcome is decided and reported in the next frame(). A call while
// still loading just replaces the ad unit.
void RewardedVideo::load(const AdRequest&, std::string adUnit)
{
    if (state_ == State::Loaded || state_ == State::Starting || state_ == State::Playing) return;
    adUnit_ = std::move(adUnit);
    state_ = State::Loading;
}

void RewardedVideo::show()
{
    if (!isLoaded()) return;
    // The started event waits for the next frame(), so it comes from the frame loop and not from
    // inside show(). That frame takes no time off the countdown.
    state_ = State::Starting;
    secondsLeft_ = kSeconds;
    page_ = &ads_.buildPage("RewardedVideo", "Tessarion", ads_.promotion(ads_.nextPromotion()));
    Element& countdown = page_->addChild("Countdown");
    countdown.setSize({200, 120});
    countdown.setPosition({0, -220});
    countdown.add<Label>(std::to_string(static_cast<int>(kSeconds)), 96, Color::white());
    page_->find("Close")->get<Button>()->setAction([this] { finish(false); });
}

void RewardedVideo::subscribe(const void* owner, RewardedHandlers handlers)
{
    // Removing the old entry first keeps at most one per owner. Subscribing again also moves the
    // owner to the end of the delivery order.
    unsubscribe(owner);
    subscribers_.push_back({owner, std::move(handlers)});
}

void RewardedVideo::unsubscribe(const void* owner)
{
    std::erase_if(subscribers_, [owner](const Subscriber& s) { return s.owner == owner; });
}

void RewardedVideo::frame(double realSeconds)
{
    switch (state_) {
        case State::Loading:
            if (ads_.loadOutcome() == AdLoadOutcome::Fail) {
                state_ = State::Failed;
                emit(&RewardedHandlers::failedToLoad, std::string("no house video for ") + adUnit_ + " (loads are set to fail)");
            } else {
                // The state changes before the event goes out, so a loaded handler can call show()
                // at once.
                state_ = State::Loaded;
                emit(&RewardedHandlers::loaded);
            }
            break;
        case State::Starting:
            state_ = State::Playing;
            emit(&RewardedHandlers::started);
            break;
        case State::Playing:
            secondsLeft_ -= realSeconds;
            // The tolerance ends the video on the expected frame even when the summed frame times
            // leave a tiny remainder.
            if (secondsLeft_ <= 1e-6) {
                finish(true);
                // finish() has cleared page_, so the label update below must not be reached.
                break;
            }
            // The whole seconds left; frame times add up with rounding, so a hair under a second counts as none.
            page_->find("Countdown")->get<Label>()->setText(std::to_string(static_cast<int>(std::ceil(secondsLeft_ - 1e-6))));
            break;
        case State::Empty:
        case State::Loaded:
        case State::Failed:
            break;
    }
}

void RewardedVideo::finish(bool rewarded)
{
    // Without a page there is nothing to finish, so a second call sends no second reward or closed
    // event.
    if (page_ == nullptr) return;
    page_->destroy();
    page_ = nullptr;
    secondsLeft_ = 0;
    // All state is reset before the events, so a handler may call load() straight away. The
    // rewarded event goes out before closed.
    state_ = State::Empty;  // the next video needs a new load
    if (rewarded) emit(&RewardedHandlers::rewarded, kRewardAmount);
    emit(&RewardedHandlers::closed);
}

}  // namespace platform
