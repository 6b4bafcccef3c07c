// House advertisements driven through the engine: banners, full-screen pages, the rewarded video.
#include "platform/HouseAds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Button.h"
#include "support/TestDriver.h"

namespace platform {
namespace {

// A driver on a plain screen with a button under the whole canvas, to see whether taps reach the game.
class HouseAdsTest : public ::testing::Test {
protected:
    // The screen is loaded before the ads are set up, so each test begins with the game button in
    // place and no advertisement on top. The button's action captures the fixture, which outlives
    // the engine held in its driver member.
    void SetUp() override
    {
        driver.engine().screens().add("Game", {.layout = {}, .build = [this](Element& root) {
                                                   Element& back = root.addChild("GameButton");
                                                   back.setSize({540, 960});
                                                   back.setCatchesPointer(true);
                                                   back.add<Button>().setAction([this] { ++gameTaps; });
                                               },
                                                  .controller = {}});
        ASSERT_TRUE(driver.load("Game").ok());
        ads = &HouseAds::initialize(driver.engine(), "house-test");
    }

    TestDriver driver;
    // Points to an object that belongs to the engine, so it is valid only as long as the driver
    // lives.
    HouseAds* ads = nullptr;
    int gameTaps = 0;
};

TEST_F(HouseAdsTest, InitializeOnceAndSurviveScreenChanges)
{
    // A second call returns the existing instance and ignores the new id.
    EXPECT_EQ(&HouseAds::initialize(driver.engine(), "other"), ads);
    EXPECT_EQ(ads->appId(), "house-test");
    // createBanner hands out a weak reference. Locking it keeps the banner object alive for the
    // test, whatever the ads layer does with its own reference.
    auto banner = ads->createBanner("unit", {320, 70}, AdPosition::Bottom).lock();
    banner->load(ads->defaultRequest());
    banner->show();
    driver.step();
    // Loading "Game" again replaces the whole screen. The banner must still be there afterwards
    // without another load or show.
    ASSERT_TRUE(driver.load("Game").ok());
    EXPECT_EQ(HouseAds::find(driver.engine()), ads);
    EXPECT_TRUE(banner->visible());
}

TEST_F(HouseAdsTest, BannerShowsOnlyOnceLoadedAndHidesAndDestroys)
{
    const std::weak_ptr<BannerAd> ref = ads->createBanner("house-banner-main-menu", {320, 70}, AdPosition::Bottom);
    auto banner = ref.lock();
    // The request is remembered: after the load finishes, the banner appears without a second
    // show().
    banner->show();
    EXPECT_FALSE(banner->visible());  // nothing loaded yet
    banner->load(ads->defaultRequest());
    EXPECT_FALSE(banner->loaded());  // loads finish in a frame, not inside the call
    driver.step();
    EXPECT_TRUE(banner->loaded());
    EXPECT_TRUE(banner->visible());  // shown as soon as it has content
    // The y axis points up from the middle, so a bottom banner sits at a negative y and a top one
    // at a positive y.
    EXPECT_LT(banner->element()->position().y, 0.0f);
    EXPECT_FALSE(banner->element()->find("Text")->get<Label>()->text().empty());
    banner->hide();
    EXPECT_FALSE(banner->visible());
    banner->show();
    EXPECT_TRUE(banner->visible());
    banner->destroy();
    driver.step();
    EXPECT_TRUE(banner->destroyed());
    EXPECT_EQ(banner->element(), nullptr);
    banner->show();  // ignored by a banner someone still holds
    EXPECT_FALSE(banner->visible());
    // The local shared pointer is the last owner by now. Dropping it empties the weak reference,
    // which would stay filled if the layer still held the banner.
    banner.reset();
    EXPECT_TRUE(ref.expired()) << "the layer freed the destroyed banner";

    auto top = ads->createBanner("house-banner-multiplayer", {300, 250}, AdPosition::Top).lock();
    top->load(ads->defaultRequest());
    driver.step();
    EXPECT_GT(top->element()->position().y, 0.0f);
    EXPECT_FALSE(top->visible());  // loaded, but never asked to show
}

TEST_F(HouseAdsTest, ALoadedBannerTakesItsPromotionInNewTexts)
{
    ads->setPromotions({"one", "two"});
    std::vector<std::shared_ptr<BannerAd>> banners;
    for (int i = 0; i < 2; ++i) {
        banners.push_back(ads->createBanner("unit", {320, 70}, AdPosition::Bottom).lock());
        banners.back()->load(ads->defaultRequest());
        // Finishing each load before the next banner is created fixes the order: the first takes
        // "one", the second "two".
        driver.step();
    }
    const auto text = [](const BannerAd& b) { return b.element()->find("Text")->get<Label>()->text(); };
    ASSERT_EQ(text(*banners[1]), "two");
    // Texts are replaced by position in the list, so "two" becomes "zwei". Loaded banners change
    // inside this call, with no new load and no frame.
    ads->setPromotions({"eins", "zwei"});
    EXPECT_EQ(text(*banners[0]), "eins");
    EXPECT_EQ(text(*banners[1]), "zwei");
}

TEST_F(HouseAdsTest, ABannerReferenceEmptiesWithItsEngine)
{
    // Declared outside the block so that it can be checked after the inner engine has been
    // destroyed.
    std::weak_ptr<BannerAd> ref;
    {
        TestDriver other;
        // The instance belongs to one engine, so this call creates a separate one and leaves the
        // fixture's alone.
        ref = HouseAds::initialize(other.engine(), "other").createBanner("unit", {320, 70}, AdPosition::Top);
        ASSERT_FALSE(ref.expired());
    }
    EXPECT_TRUE(ref.expired()) << "a reference into an engine that is gone is empty, not dangling";
}

TEST_F(HouseAdsTest, FailingLoadsLeaveEverythingEmpty)
{
    // Must be set before the loads below, whose outcome it decides.
    ads->setLoadOutcome(AdLoadOutcome::Fail);
    auto banner = ads->createBanner("unit", {320, 70}, AdPosition::Bottom).lock();
    auto page = ads->createInterstitial("house-interstitial").lock();
    std::vector<std::string> events;
    // The subscriber's address is the key for unsubscribing. The handlers refer to the local
    // events list, while the video lives on in the fixture's engine, so the test has to
    // unsubscribe before it returns.
    ads->rewardedVideo().subscribe(this, {.loaded = [&] { events.push_back("loaded"); }, .failedToLoad = [&](const std::string&) { events.push_back("failed"); }, .started = {}, .rewarded = {}, .closed = {}});
    banner->load(ads->defaultRequest());
    banner->show();
    page->load(ads->defaultRequest());
    ads->rewardedVideo().load(ads->defaultRequest(), "house-rewarded");
    // A successful load needs one frame. The extra ones give a late success or a repeated failure
    // report time to show up.
    driver.step(3);
    EXPECT_FALSE(banner->loaded());
    EXPECT_FALSE(banner->visible());
    EXPECT_FALSE(page->isLoaded());
    page->show();
    EXPECT_FALSE(page->showing());
    EXPECT_FALSE(ads->rewardedVideo().isLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    ads->rewardedVideo().unsubscribe(this);
}

TEST_F(HouseAdsTest, InterstitialCoversTheScreenUntilClosed)
{
    // Kept weak on purpose: a shared pointer held here would keep the page alive and the expiry
    // check below could not succeed.
    const std::weak_ptr<InterstitialAd> earlier = ads->createInterstitial("house-interstitial");
    earlier.lock()->load(ads->defaultRequest());
    driver.step();
    ASSERT_TRUE(earlier.lock()->isLoaded());
    // Asking for the same unit again replaces the earlier page. The new one starts unloaded even
    // though the old one was ready.
    auto page = ads->createInterstitial("house-interstitial").lock();
    EXPECT_TRUE(earlier.expired()) << "an earlier visit's page is freed, never shown by the new one";
    EXPECT_FALSE(page->isLoaded());
    int closed = 0;
    page->setOnClosed([&] { ++closed; });
    page->show();  // not loaded: nothing
    EXPECT_FALSE(page->showing());
    page->load(ads->defaultRequest());
    driver.step();
    ASSERT_TRUE(page->isLoaded());
    page->show();
    EXPECT_TRUE(page->showing());
    EXPECT_FALSE(page->isLoaded());  // one show per load
    driver.step();
    // The game button fills the canvas beneath this spot, so a tap passing through the page would
    // raise gameTaps.
    driver.tap("Interstitial/Text");  // the page takes the tap, the game below gets nothing
    EXPECT_EQ(gameTaps, 0);
    driver.tap("Interstitial/Close");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(page->showing());
    // The same button responds again, which shows that the closed page no longer catches the
    // pointer.
    driver.tap("GameButton");
    EXPECT_EQ(gameTaps, 1);
}

// The next screen's banner, made while a full-screen page is up, stays under the page: one promotion shows,
// and the tap on the banner's spot is the page's.
TEST_F(HouseAdsTest, ABannerMadeWhileAPageIsUpStaysUnderIt)
{
    auto page = ads->createInterstitial("house-interstitial").lock();
    page->load(ads->defaultRequest());
    driver.step();
    page->show();
    ASSERT_TRUE(page->showing());
    auto banner = ads->createBanner("house-banner-main-menu", {320, 70}, AdPosition::Bottom).lock();
    banner->load(ads->defaultRequest());
    banner->show();
    driver.step();
    ASSERT_TRUE(banner->visible());
    Element& host = *driver.engine().survivors().child(HouseAds::kElementName);
    EXPECT_LT(banner->element()->siblingIndex(), host.child("Interstitial")->siblingIndex());
    EXPECT_EQ(driver.engine().hitTest(banner->element()->worldCenter()), host.child("Interstitial"));
}

// The page's texts stay inside the screen, also in the narrower canvas of a tall one.
TEST(HouseAdsPage, TextsStayInsideTheScreen)
{
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{720, 1600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TestDriver d({.width = w, .height = h});
        HouseAds& ads = HouseAds::initialize(d.engine(), "house-test");
        auto page = ads.createInterstitial("house-interstitial").lock();
        page->load(ads.defaultRequest());
        d.step();
        page->show();
        d.step();
        const float half = d.engine().visibleCanvas().x / 2;
        for (const char* ime : {"Interstitial/Title", "Interstitial/Text"}) {
            Element& e = d.element(ime);
            const Affine wt = e.worldTransform();
            EXPECT_GE(wt.apply(e.localRect().min).x, -half + 20) << ime;
            EXPECT_LE(wt.apply(e.localRect().max()).x, half - 20) << ime;
        }
    }
}

TEST_F(HouseAdsTest, RewardedVideoCountsDownThenRewardsAndCloses)
{
    RewardedVideo& video = ads->rewardedVideo();
    std::vector<std::string> events;
    int amount = 0;
    video.subscribe(this, {.loaded = [&] { events.push_back("loaded"); }, .failedToLoad = [&](const std::string&) { events.push_back("failed"); }, .started = [&] { events.push_back("started"); }, .rewarded = [&](int a) { events.push_back("rewarded"), amount = a; }, .closed = [&] { events.push_back("closed"); }});
    // Leaves no trace: the event list checked below begins with "loaded", and the video doesn't
    // start by itself once loaded.
    video.show();  // not loaded: nothing
    video.load(ads->defaultRequest(), "house-rewarded");
    driver.step();
    ASSERT_TRUE(video.isLoaded());
    video.show();
    driver.step();
    EXPECT_TRUE(video.playing());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "started"}));
    driver.stepSeconds(1.0);
    EXPECT_EQ(driver.labelText("RewardedVideo/Countdown"), "4");
    // Together with the second already stepped this makes kSeconds + 0.1. The extra tenth puts the
    // end of the countdown inside the stepped time.
    driver.stepSeconds(RewardedVideo::kSeconds - 1.0 + 0.1);
    // The reward is reported before the closing, so a closed handler can already rely on it having
    // arrived.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "started", "rewarded", "closed"}));
    EXPECT_EQ(amount, RewardedVideo::kRewardAmount);
    EXPECT_FALSE(video.playing());
    EXPECT_FALSE(video.isLoaded());  // the next one needs a new load
    EXPECT_EQ(driver.engine().find("RewardedVideo"), nullptr);
    video.unsubscribe(this);
}

TEST_F(HouseAdsTest, ClosingTheVideoEarlyGivesNoRewardAndUnsubscribedHandlersHearNothing)
{
    RewardedVideo& video = ads->rewardedVideo();
    std::vector<std::string> events;
    int silentCalls = 0;
    // Its value is not used. Its address serves as a second subscriber key, distinct from this.
    int other = 0;
    // Handlers left empty are passed over: the video loads and starts here with neither of those
    // two set.
    video.subscribe(this, {.loaded = {}, .failedToLoad = {}, .started = {}, .rewarded = [&](int) { events.push_back("rewarded"); }, .closed = [&] { events.push_back("closed"); }});
    video.subscribe(&other, {.loaded = [&] { ++silentCalls; }, .failedToLoad = {}, .started = {}, .rewarded = {}, .closed = {}});
    // Removes just the entry with this key. The subscription under this stays and still receives
    // "closed".
    video.unsubscribe(&other);
    video.load(ads->defaultRequest(), "house-rewarded");
    driver.step();
    video.show();
    driver.step();
    driver.tap("RewardedVideo/Close");
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    EXPECT_EQ(silentCalls, 0);
    // Runs longer than the full countdown, so a timer that outlived the page would add a
    // "rewarded" or a second "closed".
    driver.stepSeconds(RewardedVideo::kSeconds + 1);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});  // the countdown ended with the page
    video.unsubscribe(this);
}

}  // namespace
}  // namespace platform
