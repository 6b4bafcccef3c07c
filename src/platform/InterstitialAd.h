#pragma once
// A house full-screen advertisement: a page over the screen until the player closes it.

#include <functional>
#include <string>

#include "platform/AdTypes.h"

namespace platform {

class Element;
class HouseAds;

class InterstitialAd {
public:
    InterstitialAd(HouseAds& ads, std::string adUnit) : ads_(ads),
                                                        adUnit_(std::move(adUnit)) {}
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void load(const AdRequest& request);
    bool isLoaded() const { return state_ == State::Loaded; }
    // Shows the page when loaded (a shown advertisement must be loaded again); nothing otherwise.
    void show();
    // Runs when the player closes the page.
    void setOnClosed(std::function<void()> closed) { onClosed_ = std::move(closed); }

    const std::string& adUnit() const { return adUnit_; }
    bool showing() const { return page_ != nullptr; }

private:
    friend class HouseAds;
    enum class State { Empty,
        Loading,
        Loaded,
        Failed };
    void frame();
    void close();

    HouseAds& ads_;
    std::string adUnit_;
    State state_ = State::Empty;
    Element* page_ = nullptr;
    std::function<void()> onClosed_;
};

}  // namespace platform
