/*
 * Runs the ad wrapper against simulated time and checks what players and callers would notice:
 * which ad objects exist, whether time and audio stand still, and what a video's callback
 * receives. Most cases start from house ads, step the world until an ad is loaded or showing, then
 * press the close button found through ViewOf; the failed-load case swaps in a provider whose ads
 * never load. The wrapper instance, time scale, ad switch and reachability override are shared by
 * the whole process. Loops that build a wrapper per case therefore destroy it and step a frame
 * before the next one.
 */
#include "game/online/advertising_wrapper.hpp"

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/online/ad_settings.hpp"
#include "game/online/ad_unit.hpp"
#include "game/online/add_implimantation.hpp"
#include "game/online/ads.hpp"
#include "game/online/banner_clearance.hpp"
#include "game/online/advertising.hpp"
#include "game/online/house_ad_unit.hpp"
#include "game/online/house_ad_view.hpp"
#include "game/online/new_ads.hpp"
#include "game/online/wrapper_pause_advertising.hpp"
#include "tests/game/online/online_fixture.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::OnlineTest;

// An ad whose loads fail, counting them.
class FailingAd final : public AdUnit {
public:
    using AdUnit::AdUnit;
    int loads = 0;
    void Load() override {
        ++loads;
        // The failure is reported from inside Load, so the listener runs before Load returns. A
        // listener that called Load again directly would recurse without end, because the next
        // load fails as well; a retry has to wait for a later frame.
        onLoadFailed.Invoke("no fill");
    }
    [[nodiscard]] bool IsReady() const override { return false; }
    void Show() override {}
    void Destroy() override {}
    [[nodiscard]] bool IsShowing() const override { return false; }
};

// A provider of failing ads, keeping them for the test to count.
class FailingProvider final : public Advertising {
public:
    // Shared ownership keeps the counts readable even for an ad the wrapper has already let go.
    std::vector<std::shared_ptr<FailingAd>> made;
    [[nodiscard]] bool IsRewardedVideoReady() const override { return false; }
    // Answers before returning and without a check, so the callback must not be empty: calling an
    // empty std::function throws.
    void ShowRewardedVideo(std::function<void(bool)> onFinished) override { onFinished(false); }
    std::shared_ptr<AdUnit> CreateAd(AdKind kind, const std::string& id) override {
        made.push_back(std::make_shared<FailingAd>(kind, id));
        return made.back();
    }
    // Sums over the ads of one kind, so the result does not depend on how a retry is made: one ad
    // loaded four times and four ads loaded once each both give 4.
    [[nodiscard]] int LoadsOf(AdKind kind) const {
        int total = 0;
        for (const auto& ad : made) {
            total += ad->kind() == kind ? ad->loads : 0;
        }
        return total;
    }
};

using AdvertisingWrapperTest = OnlineTest;

// Gives null for a null ad and for an ad that is not a house ad, as well as for a house ad whose
// view() is null. Tests either assert on the result or call this right after the ad was shown.
HouseAdView* ViewOf(const std::shared_ptr<AdUnit>& ad) {
    const auto* house = dynamic_cast<const HouseAdUnit*>(ad.get());
    return house != nullptr ? house->view() : nullptr;
}

TEST_F(AdvertisingWrapperTest, HouseAdsLoadAndTheBannerShowsAtTheTopCentreInsideTheSafeArea) {
    // Static, so the value would carry over into later tests; the last line of this test sets it
    // to 0 again.
    HouseAdView::safeAreaTop = 24.0f;
    AdvertisingWrapper* wrapper = StartHouseAds();
    ASSERT_TRUE(wrapper->adsRunning());
    EXPECT_TRUE(wrapper->IsInterstitialReady());
    EXPECT_TRUE(wrapper->IsRewardedVideoReady());
    // The banner is not expected right after the start, unlike the interstitial and the video
    // checked above. Tests that need it wait six seconds.
    StepSeconds(6.0f);
    HouseAdView* banner = ViewOf(wrapper->bannerAd);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(wrapper->bannerAd->IsShowing());
    const engine::GameObject* strip = engine::GameObject::Find("BannerStrip");
    ASSERT_NE(strip, nullptr);
    const auto* rect = strip->GetComponent<engine::RectTransform>();
    // Anchor and pivot share the point (0.5, 1), which ties the strip's top centre to the top
    // centre of its parent. With y pointing up, a safe area inset of 24 becomes an anchored y of
    // -24.
    EXPECT_EQ(rect->anchorMin, (engine::Vector2{0.5f, 1.0f}));
    EXPECT_EQ(rect->pivot, (engine::Vector2{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -24.0f);
    wrapper->HideBanner();
    EXPECT_FALSE(wrapper->bannerAd->IsShowing());
    HouseAdView::safeAreaTop = 0.0f;
}

TEST_F(AdvertisingWrapperTest, HudPanelsMakeRoomForTheBannerWhileItShows) {
    engine::GameObject* panel = engine::GameObject::Create("LevelPanel");
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = {110.0f, -14.0f};
    panel->AddComponent<BannerClearance>()->offset = 90.0f;
    AdvertisingWrapper* wrapper = StartHouseAds();
    StepSeconds(6.0f);
    ASSERT_TRUE(wrapper->bannerAd->IsShowing());
    // The offset is taken off the panel's own y: -14 - 90 = -104. The x position must stay as it
    // was laid out.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -104.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 110.0f);
    wrapper->HideBanner();
    // The panel is checked a frame after the hide, which gives its clearance component an update
    // in which to move it back.
    Step();
    ASSERT_FALSE(wrapper->bannerAd->IsShowing());
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -14.0f);
}

TEST_F(AdvertisingWrapperTest, TheBannerStripStaysHiddenWhereItWouldCoverAControl) {
    AdvertisingWrapper* wrapper = StartHouseAds();
    StepSeconds(6.0f);
    ASSERT_TRUE(wrapper->bannerAd->IsShowing());
    const engine::GameObject* strip = engine::GameObject::Find("BannerStrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeSelf());
    engine::Canvas* screen = engine::UiFactory::CreateCanvas("Screen");
    engine::Button* help = engine::UiFactory::CreateButton(screen->transform(), "HelpButton", "?");
    auto* rect = help->GetComponent<engine::RectTransform>();
    // With the pivot at the top centre, a y of -10 and a height of 50, the button covers 10 to 60
    // units below the top edge, in the middle, where the strip sits. Moving it to -400 puts it at
    // 400 to 450 and frees the strip.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1.0f};
    rect->anchoredPosition = {0.0f, -10.0f};
    rect->sizeDelta = {60.0f, 50.0f};
    // The overlap may be noticed some frames later, so the test allows a second before looking at
    // the strip. The ad itself is not asked to close; what changes is whether the strip object is
    // active.
    StepSeconds(1.0f);
    EXPECT_FALSE(strip->activeSelf()) << "a button under the strip";
    rect->anchoredPosition = {0.0f, -400.0f};
    StepSeconds(1.0f);
    EXPECT_TRUE(strip->activeSelf()) << "the button moved away";
}

TEST_F(AdvertisingWrapperTest, ThePausePanelsAdsGoThroughTheWrapper) {
    WrapperPauseAdvertising pauseAds;
    // Asking for ads before a wrapper exists has to be harmless, and must not create one as a side
    // effect.
    pauseAds.ShowInterstitialAdIfReady();
    pauseAds.ShowBannerAd();
    EXPECT_EQ(AdvertisingWrapper::instance(), nullptr) << "no wrapper, nothing shown, nothing made";
    AdvertisingWrapper* wrapper = StartHouseAds();
    pauseAds.ShowInterstitialAdIfReady();
    EXPECT_TRUE(wrapper->interstitialAd->IsShowing());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
}

TEST_F(AdvertisingWrapperTest, InterstitialCloseButtonAppearsAfterThreeSecondsOfRealTime) {
    AdvertisingWrapper* wrapper = StartHouseAds();
    wrapper->ShowStaticAdd();
    HouseAdView* view = ViewOf(wrapper->interstitialAd);
    ASSERT_NE(view, nullptr);
    const engine::Ref<engine::Button> close = view->closeButton;
    struct Case {
        float untilSeconds;
        bool closeShown;
    };
    const Case cases[] = {{0.5f, false}, {2.9f, false}, {3.1f, true}};
    for (const Case& c : cases) {
        // The case times count from the moment the view opened, so each step covers the
        // difference: 0.5, then 2.4, then 0.2 seconds. The cases must stay in ascending order, or
        // the step would turn negative. The view's clock keeps running although the time scale is
        // 0.
        StepSeconds(c.untilSeconds - view->elapsed());
        EXPECT_EQ(close->gameObject()->activeSelf(), c.closeShown) << c.untilSeconds << " s";
        EXPECT_EQ(engine::Time::timeScale, 0.0f) << "time stands still while it shows";
        EXPECT_TRUE(engine::Application::AudioPaused());
    }
    close->Press();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(engine::Application::AudioPaused());
    EXPECT_FALSE(wrapper->interstitialAd->IsShowing());
}

TEST_F(AdvertisingWrapperTest, TimeScaleIsOneAfterAnInterstitialShownFromAPausedGame) {
    AdvertisingWrapper* wrapper = StartHouseAds();
    // The game is already paused when the ad opens, yet closing is expected to leave the scale at
    // 1. The ad does not put back the value it found.
    engine::Time::timeScale = 0.0f;
    wrapper->ShowStaticAdd();
    ASSERT_TRUE(wrapper->interstitialAd->IsShowing());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    StepSeconds(3.5f);
    ViewOf(wrapper->interstitialAd)->closeButton->Press();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(AdvertisingWrapperTest, VideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* what;
        // No value means the video runs to its end; otherwise it is closed after this many
        // seconds.
        std::optional<float> closeAt;
        bool watched;
    };
    const Case cases[] = {{"watched", std::nullopt, true}, {"closed at once", 0.0f, false},
                          {"closed at 4.9 s", 4.9f, false}};
    for (const Case& c : cases) {
        AdvertisingWrapper* wrapper = StartHouseAds();
        ASSERT_TRUE(wrapper->IsRewardedVideoReady()) << c.what;
        std::optional<bool> outcome;
        wrapper->ShowRewardedAdd([&outcome](bool watched) { outcome = watched; });
        HouseAdView* view = ViewOf(wrapper->rewardedVideoAd);
        ASSERT_NE(view, nullptr) << c.what;
        EXPECT_EQ(view->countdownText->text, "5");
        if (c.closeAt) {
            StepSeconds(*c.closeAt);
            view->closeButton->Press();
        } else {
            StepSeconds(2.5f);
            // 2.5 of the 5 seconds are left and the text reads 3, so the fraction is not simply
            // cut off.
            EXPECT_EQ(view->countdownText->text, "3") << "the countdown shows whole seconds left";
            EXPECT_FALSE(outcome.has_value());
            // 2.5 + 2.7 = 5.2 seconds, just past the end. The closed case at 4.9 s stops 0.1 s
            // short and must count as unwatched.
            StepSeconds(2.7f);
        }
        ASSERT_TRUE(outcome.has_value()) << c.what;
        EXPECT_EQ(*outcome, c.watched) << c.what;
        EXPECT_EQ(engine::Time::timeScale, 1.0f) << c.what;
        EXPECT_FALSE(wrapper->IsRewardedVideoReady()) << c.what << ": the next one loads 3 s later";
        StepSeconds(3.2f);
        EXPECT_TRUE(wrapper->IsRewardedVideoReady()) << c.what;
        // There is one wrapper per process, so this one must be gone before StartHouseAds runs for
        // the next case.
        engine::Object::DestroyImmediate(wrapper->gameObject());
        Step();
    }
}

TEST_F(AdvertisingWrapperTest, AClosedAdIsReloadedOnlyWithReachability) {
    struct Case {
        bool reachable;
        bool readyAgain;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        AdvertisingWrapper* wrapper = StartHouseAds();
        // Set after the start, so the first interstitial has loaded in both cases and reachability
        // decides the reload alone.
        engine::Application::SetReachabilityOverride(c.reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                                 : engine::NetworkReachability::NotReachable);
        wrapper->ShowStaticAdd();
        StepSeconds(3.5f);
        ViewOf(wrapper->interstitialAd)->closeButton->Press();
        // Far longer than a reload takes, so an ad that is still not ready was not loaded at all,
        // rather than being late.
        StepSeconds(10.0f);
        EXPECT_EQ(wrapper->IsInterstitialReady(), c.readyAgain) << "reachable " << c.reachable;
        engine::Object::DestroyImmediate(wrapper->gameObject());
        Step();
    }
}

TEST_F(AdvertisingWrapperTest, AFailedLoadIsRetriedOnlyWithReachability) {
    struct Case {
        bool reachable;
        int interstitialLoadsAfter10s;
        bool bannerRetried;
    };
    for (const Case c : {Case{true, 4, true}, Case{false, 1, false}}) {
        engine::Application::SetReachabilityOverride(c.reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                                 : engine::NetworkReachability::NotReachable);
        auto provider = std::make_shared<FailingProvider>();
        engine::GameObject* object = MakeObject("Ads");
        // The wrapper is added while its object is inactive, so that the provider is in place
        // before activation sets the wrapper going.
        object->SetActive(false);
        auto* wrapper = object->AddComponent<AdvertisingWrapper>();
        wrapper->provider = provider;
        object->SetActive(true);
        Step();
        StepSeconds(10.0f);
        // Loads at 0, then one per 3 s retry: 0, 3, 6, 9 s.
        EXPECT_EQ(provider->LoadsOf(AdKind::Interstitial), c.interstitialLoadsAfter10s) << "reachable " << c.reachable;
        EXPECT_EQ(provider->LoadsOf(AdKind::RewardedVideo), c.interstitialLoadsAfter10s);
        // The banner's retry spacing is not pinned down here: more than two loads count as
        // retried, two or fewer as not.
        EXPECT_EQ(provider->LoadsOf(AdKind::Banner) > 2, c.bannerRetried);
        engine::Object::DestroyImmediate(object);
        Step();
    }
}

TEST_F(AdvertisingWrapperTest, AdsSwitchedOffShowNothingAndSwitchingOffTakesThemDown) {
    AdSettings::adsEnabled(false);
    AdvertisingWrapper* wrapper = StartHouseAds();
    StepSeconds(6.0f);
    EXPECT_FALSE(wrapper->adsRunning());
    EXPECT_EQ(wrapper->bannerAd, nullptr);
    // The same provider object is asked again after the switch is turned on, so its answers have
    // to follow the switch instead of being fixed when it was fetched.
    const std::shared_ptr<Advertising> videos = Advertising::Default();
    EXPECT_FALSE(videos->IsRewardedVideoReady());
    std::optional<bool> outcome;
    videos->ShowRewardedVideo([&outcome](bool watched) { outcome = watched; });
    // A refused video still calls back, at once and with false, so the caller is not left waiting
    // for an outcome.
    EXPECT_EQ(outcome, std::optional<bool>(false));
    wrapper->ShowStaticAdd();
    EXPECT_EQ(engine::GameObject::Find("HouseAdInterstitial"), nullptr);

    AdSettings::adsEnabled(true);
    // The wrapper is not restarted: it has to pick up the changed switch by itself during these
    // frames.
    StepSeconds(6.0f);
    ASSERT_TRUE(wrapper->adsRunning());
    EXPECT_TRUE(videos->IsRewardedVideoReady());
    ASSERT_NE(engine::GameObject::Find("HouseAdBanner"), nullptr);
    wrapper->ShowStaticAdd();
    AdSettings::adsEnabled(false);
    Step();
    EXPECT_FALSE(wrapper->adsRunning());
    EXPECT_EQ(engine::GameObject::Find("HouseAdBanner"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("HouseAdInterstitial"), nullptr);
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "an interstitial taken down gives the time back";
    EXPECT_FALSE(AdSettings::adsEnabled()) << "the switch is kept in the store";
}

TEST_F(AdvertisingWrapperTest, DisablingTheWrapperMidVideoEndsItUnwatchedAndEnablingBringsAdsBack) {
    AdvertisingWrapper* wrapper = StartHouseAds();
    std::optional<bool> outcome;
    wrapper->ShowRewardedAdd([&outcome](bool watched) { outcome = watched; });
    ASSERT_EQ(engine::Time::timeScale, 0.0f);
    StepSeconds(2.0f);
    wrapper->SetEnabled(false);
    // No frame runs between disabling and this check, so the callback must be answered from within
    // the disabling itself. Time and audio must be given back in the same call.
    EXPECT_EQ(outcome, std::optional<bool>(false));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(engine::Application::AudioPaused());
    EXPECT_EQ(wrapper->rewardedVideoAd, nullptr);
    // Two seconds were already watched, so six more go well past the video's end. The disabled
    // wrapper must neither finish it nor put up a new one.
    StepSeconds(6.0f);
    EXPECT_EQ(engine::GameObject::Find("HouseAdRewardedVideo"), nullptr);
    wrapper->SetEnabled(true);
    Step();
    EXPECT_TRUE(wrapper->adsRunning());
    EXPECT_TRUE(wrapper->IsRewardedVideoReady());
}

TEST_F(AdvertisingWrapperTest, SceneObjectsAskForInterstitialsAndTheWrapperIsOnePerProcess) {
    AdvertisingWrapper* wrapper = StartHouseAds();
    engine::GameObject* second = MakeObject("SecondAds");
    second->AddComponent<AdvertisingWrapper>();
    // The second wrapper takes its whole object with it when it gives way, which is why SecondAds
    // can no longer be found.
    Step();
    EXPECT_EQ(AdvertisingWrapper::instance(), wrapper);
    EXPECT_EQ(engine::GameObject::Find("SecondAds"), nullptr);

    engine::GameObject* screen = MakeObject("Screen");
    // Inactive while ADS is added, so activation is what triggers the interstitial. NewADS further
    // down goes onto an active object and shows its ad without a frame in between.
    screen->SetActive(false);
    screen->AddComponent<ADS>();
    screen->SetActive(true);
    EXPECT_TRUE(wrapper->interstitialAd->IsShowing()) << "an ADS object shows one when enabled";
    StepSeconds(3.5f);
    ViewOf(wrapper->interstitialAd)->closeButton->Press();
    // Closing uses the ad up; the wait lets the next one load, otherwise the NewADS request would
    // find nothing ready.
    StepSeconds(3.5f);
    engine::GameObject* other = MakeObject("Other");
    other->AddComponent<NewADS>();
    EXPECT_TRUE(wrapper->interstitialAd->IsShowing()) << "so does a NewADS object";
    StepSeconds(3.5f);
    ViewOf(wrapper->interstitialAd)->closeButton->Press();
    StepSeconds(3.5f);

    auto* first = MakeObject("Implementation")->AddComponent<AddImplimantation>();
    auto* extra = MakeObject("Extra")->AddComponent<AddImplimantation>();
    Step();
    EXPECT_EQ(AddImplimantation::instance(), first);
    // Unlike a surplus wrapper, a surplus AddImplimantation removes just its component. The object
    // must survive, since the result of Find is used without a check.
    EXPECT_EQ(engine::GameObject::Find("Extra")->GetComponent<AddImplimantation>(), nullptr);
    // Keeps the compiler from warning about an unused variable. The component is gone by now, so
    // the pointer must not be followed.
    static_cast<void>(extra);
    first->AddRewaded();
    EXPECT_TRUE(wrapper->interstitialAd->IsShowing()) << "the 'rewarded' operation shows an interstitial";
}

}  // namespace
}  // namespace game
