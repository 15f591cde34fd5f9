#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "game/online/ad_unit.hpp"

#include <functional>
#include <memory>
#include <string>

namespace game {

class Advertising;

/// The process's advertisements: starts the provider, keeps its banner, interstitial and
/// rewarded video loaded, and shows them on request. While an interstitial or a video is on
/// screen the game's time scale is 0 and all audio is paused; when it closes both come back
/// and, with network reachability, a new one of that kind loads 3 s (game time) later. A failed
/// load is retried only with reachability: 3 s later for the interstitial and the video, 1 s for
/// the banner (followed by its show sequence). With ads switched off (AdSettings) nothing is
/// created or shown, and switching them off takes every ad down; so does disabling the wrapper
/// (enabling it again brings them back). One per process: it survives scene changes, and a
/// second one destroys itself.
class AdvertisingWrapper : public engine::Behaviour {
public:
    /// The provider; the house ads unless set before the first frame.
    std::shared_ptr<Advertising> provider;
    /// Application key of the provider (9 characters, digits and lower-case letters).
    std::string appKey = "sl0house1";
    /// Ad-unit identifiers (16 characters, digits and lower-case letters); the banner's is also
    /// its placement name.
    std::string bannerAdUnitId = "slhousebanner001";
    std::string rewardedVideoAdUnitId = "slhousevideo0001";
    std::string interstitialAdUnitId = "slhouseinters001";
    /// Seconds of real time before the banner loads, then before it shows.
    float bannerLoadDelay = 1.5f;
    float bannerShowDelay = 4.0f;
    /// Seconds of game time before a closed or failed interstitial or video loads again.
    float reloadDelay = 3.0f;
    /// Seconds of game time before a failed banner loads again.
    float bannerRetryDelay = 1.0f;

    /// The ad objects; empty until the provider started (the banner is replaced by every
    /// CreateBannerAd).
    std::shared_ptr<AdUnit> bannerAd;
    std::shared_ptr<AdUnit> interstitialAd;
    std::shared_ptr<AdUnit> rewardedVideoAd;

    /// The live wrapper, else nullptr.
    [[nodiscard]] static AdvertisingWrapper* instance();
    /// The live wrapper, made (with the house ads) on a new object when there is none.
    static AdvertisingWrapper* Ensure();

    /// Replaces the banner with a new one and loads it; it shows once loaded.
    void CreateBannerAd();
    /// Shows the interstitial when one is ready; nothing otherwise.
    void ShowStaticAdd();
    /// Shows the rewarded video when one is ready; nothing otherwise.
    void ShowRewardedAdd();
    /// Shows the rewarded video when one is ready: `onFinished(true)` when it was watched
    /// through, `false` when closed early; `false` at once when none is ready.
    void ShowRewardedAdd(std::function<void(bool)> onFinished);
    /// Shows or hides the banner (it stays loaded).
    void ShowBanner();
    void HideBanner();

    /// A video can be shown now.
    [[nodiscard]] bool IsRewardedVideoReady() const;
    /// An interstitial can be shown now.
    [[nodiscard]] bool IsInterstitialReady() const;
    /// The provider started successfully and ads are on.
    [[nodiscard]] bool adsRunning() const { return running_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnInitialized(bool ok, const std::string& detail);
    void EnableAds();
    void DisableAds();
    void OnAdsSwitched(bool enabled);
    void TakeDownFullScreen();
    std::shared_ptr<AdUnit> MakeAd(AdKind kind, const std::string& adUnitId);
    void Subscribe(const std::shared_ptr<AdUnit>& ad);
    void OnDisplayed(AdKind kind);
    void OnClosed(AdKind kind);
    void OnLoadFailed(AdKind kind, const std::string& reason);
    void OnRewarded(AdKind kind, int amount);
    [[nodiscard]] std::shared_ptr<AdUnit> UnitOf(AdKind kind) const;
    engine::Routine BannerSequence();
    engine::Routine ReloadAfter(AdKind kind, float seconds);
    engine::Routine RetryBanner();

    engine::RoutineHandle bannerSequence_;
    bool bannerRetryPending_ = false;
    bool running_ = false;
    bool started_ = false;
    bool initialized_ = false;
    bool fullScreenShowing_ = false;
    bool rewardEarned_ = false;
    std::function<void(bool)> onVideoFinished_;

    static inline engine::Ref<AdvertisingWrapper> instance_;
};

}  // namespace game
