#pragma once
// The house rewarded video: one shared instance. A shown video is a page with a countdown of
// kSeconds real seconds; at its end the reward is granted and the page closes. Closing it early
// (its close button) grants nothing.
//
// Events go to every subscribed handler set, from the frame loop: loaded, failed to load (with a
// message), started, rewarded (with the amount, which callers may ignore), closed.

#include <functional>
#include <string>
#include <vector>

#include "platform/AdTypes.h"

namespace platform {

class Element;
class HouseAds;

struct RewardedHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> started;
    std::function<void(int amount)> rewarded;
    std::function<void()> closed;
};

class RewardedVideo {
public:
    static constexpr double kSeconds = 5.0;
    // The amount that goes with the rewarded event (the game grants its own configured coins).
    static constexpr int kRewardAmount = 1;

    explicit RewardedVideo(HouseAds& ads) : ads_(ads) {}
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    void load(const AdRequest& request, std::string adUnit);
    bool isLoaded() const { return state_ == State::Loaded; }
    // Starts the video when loaded; nothing otherwise.
    void show();

    // Handlers are kept by `owner` (any address that identifies the subscriber); subscribing again under
    // the same owner replaces them.
    void subscribe(const void* owner, RewardedHandlers handlers);
    void unsubscribe(const void* owner);

    bool playing() const { return state_ == State::Playing; }
    // Real seconds left of a playing video.
    double secondsLeft() const { return secondsLeft_; }

private:
    friend class HouseAds;
    enum class State { Empty,
        Loading,
        Loaded,
        Failed,
        Starting,
        Playing };
    void frame(double realSeconds);
    void finish(bool rewarded);
    template <class Event, class... Args>
    void emit(Event RewardedHandlers::*event, Args&&... args);

    HouseAds& ads_;
    std::string adUnit_;
    State state_ = State::Empty;
    double secondsLeft_ = 0;
    Element* page_ = nullptr;
    struct Subscriber {
        const void* owner;
        RewardedHandlers handlers;
    };
    std::vector<Subscriber> subscribers_;
};

}  // namespace platform
