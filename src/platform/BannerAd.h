#pragma once
// A house banner: a strip at the top or bottom of the screen promoting one of the game's modes.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/AdTypes.h"
#include "platform/Geometry.h"

namespace platform {

class Element;
class HouseAds;

class BannerAd {
public:
    BannerAd(HouseAds& ads, std::string adUnit, Vec2 size, AdPosition position);
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    // Starts loading; the banner has content from the next frame, unless loads fail.
    void load(const AdRequest& request);
    // Shows the banner (once it has content) / hides it.
    void show();
    void hide();
    // Shows promotion `index` of the layer's texts from now on instead of the next one in turn (a screen
    // where some promotions would be out of place).
    void setPromotion(std::size_t index);
    // Removes the banner for good.
    void destroy();

    const std::string& adUnit() const { return adUnit_; }
    bool loaded() const { return state_ == State::Loaded; }
    bool destroyed() const { return state_ == State::Destroyed; }
    // Visible on the screen now.
    bool visible() const;
    // The banner's element (nullptr once destroyed).
    Element* element() const { return element_; }

private:
    friend class HouseAds;
    enum class State { Empty,
        Loading,
        Loaded,
        Failed,
        Destroyed };
    // Called by the layer each frame: finishes a load.
    void frame();
    // Puts the text of its promotion (in the layer's current texts) on a loaded banner.
    void showPromotion();

    HouseAds& ads_;
    std::string adUnit_;
    State state_ = State::Empty;
    bool wanted_ = false;                // show() was called and hide() not since
    std::optional<std::size_t> pinned_;  // setPromotion's choice
    std::size_t promotion_ = 0;
    Element* element_ = nullptr;
};

}  // namespace platform
