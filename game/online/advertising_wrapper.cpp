/*
 * Takes the game's ads from provider start to display. Awake claims the single instance, Start
 * initialises the provider, and a successful answer leads to EnableAds, which makes the units,
 * hooks up their events and loads them. From then on the events drive the state: a full-screen ad
 * freezes time and audio, its closing restores them, and closings and failures queue timed
 * reloads. The flag running_ gates loading and showing, so take-down paths clear it first.
 * Callbacks given to the provider and the units hold a Ref and test it, because they may fire
 * after the wrapper is gone.
 */
#include "game/online/advertising_wrapper.hpp"

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "game/online/ad_settings.hpp"
#include "game/online/advertising.hpp"
#include "game/online/analytics_log.hpp"
#include "game/online/house_advertising.hpp"

namespace game {

namespace {

bool Reachable() {
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace

AdvertisingWrapper* AdvertisingWrapper::instance() {
    return instance_.Get();
}

// Start fills in the house ads only if the provider is still empty, so a caller can set another
// one between this call and Start.
AdvertisingWrapper* AdvertisingWrapper::Ensure() {
    if (AdvertisingWrapper* live = instance_.Get()) {
        return live;
    }
    engine::GameObject* object = engine::GameObject::Create("AdvertisingWrapper");
    return object->AddComponent<AdvertisingWrapper>();
}

void AdvertisingWrapper::Awake() {
    MarkRoutineOwner();
    // The first wrapper wins. A duplicate leaves before it claims the instance or subscribes,
    // which is why the later lifecycle methods compare instance_ with this before touching shared
    // state.
    if (AdvertisingWrapper* live = instance_.Get(); live != nullptr && live != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    // Subscribed before Start, yet a switch to on that arrives early does no harm: OnAdsSwitched
    // ignores it until started_ is set, and Start reads the setting itself.
    AdSettings::onChanged.Subscribe(this, &AdvertisingWrapper::OnAdsSwitched);
}

void AdvertisingWrapper::Start() {
    if (instance_.Get() != this || started_) {
        return;
    }
    // Set, and the provider chosen, before the ads-off exit below. OnAdsSwitched needs both to
    // start the provider when ads are switched on later in the session.
    started_ = true;
    if (!provider) {
        provider = std::make_shared<HouseAdvertising>();
    }
    if (!AdSettings::adsEnabled()) {
        engine::LogInfo("AdvertisingWrapper: ads are switched off");
        return;
    }
    const engine::Ref<AdvertisingWrapper> self(this);
    provider->Initialize(appKey, [self](bool ok, const std::string& detail) {
        if (AdvertisingWrapper* live = self.Get()) {
            live->OnInitialized(ok, detail);
        }
    });
}

// Runs after each Initialize, so also each time ads are switched on again. A failure is only
// logged; no retry is queued here.
void AdvertisingWrapper::OnInitialized(bool ok, const std::string& detail) {
    if (!ok) {
        engine::LogError("AdvertisingWrapper: the ads could not start: {}", detail);
        return;
    }
    engine::LogInfo("AdvertisingWrapper: ads started {}", detail);
    initialized_ = true;
    // The setting is read again because ads may have been switched off while the provider was
    // starting.
    if (AdSettings::adsEnabled()) {
        EnableAds();
    }
}

void AdvertisingWrapper::EnableAds() {
    // A repeated call does nothing. If the wrapper is inactive when the provider answers,
    // initialized_ is already set, and OnEnable starts the ads later.
    if (running_ || !isActiveAndEnabled()) {
        return;
    }
    // Must come before CreateBannerAd, which returns at once while this is false; OnLoadFailed
    // would likewise drop the retry of a load that fails immediately.
    running_ = true;
    engine::LogInfo("LoadADS");
    CreateBannerAd();
    rewardedVideoAd = MakeAd(AdKind::RewardedVideo, rewardedVideoAdUnitId);
    if (rewardedVideoAd) {
        rewardedVideoAd->Load();
    }
    bannerSequence_ = StartRoutine(BannerSequence());
    interstitialAd = MakeAd(AdKind::Interstitial, interstitialAdUnitId);
    if (interstitialAd) {
        interstitialAd->Load();
    }
}

void AdvertisingWrapper::DisableAds() {
    StopAllRoutines();
    // RetryBanner normally clears this flag, but it has just been stopped. Left true, it would
    // block banner retries after ads are switched on again.
    bannerRetryPending_ = false;
    // Cleared before the full-screen ad is taken down, so that OnClosed does not queue a reload
    // for a unit about to be destroyed.
    running_ = false;
    TakeDownFullScreen();
    for (std::shared_ptr<AdUnit>* ad : {&bannerAd, &interstitialAd, &rewardedVideoAd}) {
        if (*ad) {
            (*ad)->Destroy();
            ad->reset();
        }
    }
}

// Call this while the units still exist: the rewarded video is asked whether it is the one on
// screen, and if not, the interstitial is taken to be.
void AdvertisingWrapper::TakeDownFullScreen() {
    if (!fullScreenShowing_) {
        return;
    }
    // As if closed: the time and the audio come back, a waiting video caller hears "not watched".
    const bool video = rewardedVideoAd && rewardedVideoAd->IsShowing();
    OnClosed(video ? AdKind::RewardedVideo : AdKind::Interstitial);
}

void AdvertisingWrapper::OnAdsSwitched(bool enabled) {
    engine::LogInfo("AdvertisingWrapper: ads switched {}", enabled ? "on" : "off");
    if (!enabled) {
        DisableAds();
    } else if (started_ && provider) {
        // Switching on goes through Initialize again even if the provider started before;
        // EnableAds then follows from OnInitialized.
        const engine::Ref<AdvertisingWrapper> self(this);
        provider->Initialize(appKey, [self](bool ok, const std::string& detail) {
            if (AdvertisingWrapper* live = self.Get()) {
                live->OnInitialized(ok, detail);
            }
        });
    }
}

// On the first enable initialized_ is still false, so nothing happens here and the ads wait for
// the provider's answer.
void AdvertisingWrapper::OnEnable() {
    // Back from a disable: the ads it took down come again.
    if (instance_.Get() == this && initialized_ && !running_ && AdSettings::adsEnabled()) {
        EnableAds();
    }
}

void AdvertisingWrapper::OnDisable() {
    if (instance_.Get() != this) {
        return;
    }
    // As in DisableAds, cleared first so that closing a full-screen ad queues no reload.
    running_ = false;
    TakeDownFullScreen();
    for (std::shared_ptr<AdUnit>* ad : {&bannerAd, &interstitialAd, &rewardedVideoAd}) {
        if (*ad) {
            (*ad)->Destroy();
            ad->reset();
        }
    }
}

void AdvertisingWrapper::OnDestroy() {
    // A duplicate being destroyed must not clear the surviving wrapper's instance or its
    // subscription.
    if (instance_.Get() != this) {
        return;
    }
    AdSettings::onChanged.Unsubscribe(this, &AdvertisingWrapper::OnAdsSwitched);
    instance_.Reset();
}

std::shared_ptr<AdUnit> AdvertisingWrapper::MakeAd(AdKind kind, const std::string& adUnitId) {
    std::shared_ptr<AdUnit> ad = provider ? provider->CreateAd(kind, adUnitId) : nullptr;
    if (!ad) {
        engine::LogWarn("AdvertisingWrapper: the provider has no {} ad", AdKindName(kind));
        return nullptr;
    }
    // Handlers are attached before the unit is handed back, so callers can load it straight away
    // and miss no event, even one raised inside Load.
    Subscribe(ad);
    return ad;
}

// The handlers capture the kind and a Ref, not the unit itself: a shared_ptr to the unit stored in
// its own events would keep it alive in a cycle.
void AdvertisingWrapper::Subscribe(const std::shared_ptr<AdUnit>& ad) {
    const AdKind kind = ad->kind();
    const engine::Ref<AdvertisingWrapper> self(this);
    const std::string id = ad->adUnitId();
    ad->onLoaded.Subscribe([self, kind, id] {
        engine::LogInfo("AdvertisingWrapper: {} {} loaded", AdKindName(kind), id);
        AdvertisingWrapper* live = self.Get();
        // Only a banner shows itself on loading; the full-screen kinds wait for a request. It
        // shows the current bannerAd, which may have replaced the unit that raised the event.
        if (live != nullptr && kind == AdKind::Banner && live->bannerAd) {
            live->bannerAd->Show();
        }
    });
    ad->onLoadFailed.Subscribe([self, kind](const std::string& reason) {
        if (AdvertisingWrapper* live = self.Get()) {
            live->OnLoadFailed(kind, reason);
        }
    });
    ad->onDisplayed.Subscribe([self, kind] {
        if (AdvertisingWrapper* live = self.Get()) {
            live->OnDisplayed(kind);
        }
    });
    ad->onClosed.Subscribe([self, kind] {
        if (AdvertisingWrapper* live = self.Get()) {
            live->OnClosed(kind);
        }
    });
    ad->onRewarded.Subscribe([self, kind](int amount) {
        if (AdvertisingWrapper* live = self.Get()) {
            live->OnRewarded(kind, amount);
        }
    });
}

void AdvertisingWrapper::CreateBannerAd() {
    if (!running_) {
        return;
    }
    // The old banner is destroyed before its successor is made. If the provider has none, bannerAd
    // ends up null.
    if (bannerAd) {
        bannerAd->Destroy();
    }
    bannerAd = MakeAd(AdKind::Banner, bannerAdUnitId);
    // The unit is already stored in bannerAd when Load runs, so the onLoaded handler finds it even
    // if loading completes at once.
    if (bannerAd) {
        bannerAd->Load();
    }
}

void AdvertisingWrapper::ShowStaticAdd() {
    if (running_ && interstitialAd && interstitialAd->IsReady() && !fullScreenShowing_) {
        interstitialAd->Show();
    }
}

void AdvertisingWrapper::ShowRewardedAdd() {
    ShowRewardedAdd({});
}

void AdvertisingWrapper::ShowRewardedAdd(std::function<void(bool)> onFinished) {
    // Readiness includes that no full-screen ad is showing, so a request made during a video gets
    // false and does not replace the callback of the one running.
    if (!IsRewardedVideoReady()) {
        if (onFinished) {
            onFinished(false);
        }
        return;
    }
    // Callback and reward flag are set before Show, since the unit's events may follow
    // immediately. OnClosed delivers the answer.
    onVideoFinished_ = std::move(onFinished);
    rewardEarned_ = false;
    rewardedVideoAd->Show();
}

void AdvertisingWrapper::ShowBanner() {
    if (running_ && bannerAd) {
        bannerAd->Show();
    }
}

void AdvertisingWrapper::HideBanner() {
    if (bannerAd) {
        bannerAd->Hide();
    }
}

bool AdvertisingWrapper::IsRewardedVideoReady() const {
    return running_ && rewardedVideoAd && rewardedVideoAd->IsReady() && !fullScreenShowing_;
}

bool AdvertisingWrapper::IsInterstitialReady() const {
    return running_ && interstitialAd && interstitialAd->IsReady() && !fullScreenShowing_;
}

std::shared_ptr<AdUnit> AdvertisingWrapper::UnitOf(AdKind kind) const {
    switch (kind) {
        case AdKind::Banner:
            return bannerAd;
        case AdKind::Interstitial:
            return interstitialAd;
        case AdKind::RewardedVideo:
            return rewardedVideoAd;
    }
    return nullptr;
}

void AdvertisingWrapper::OnDisplayed(AdKind kind) {
    engine::LogInfo("AdvertisingWrapper: {} displayed", AdKindName(kind));
    AnalyticsLog::LogEvent("ad_displayed", {{"kind", AdKindName(kind)}});
    // The game goes on beside a banner, so only the full-screen kinds freeze time and audio.
    if (kind == AdKind::Banner) {
        return;
    }
    fullScreenShowing_ = true;
    engine::Time::timeScale = 0.0f;
    engine::Application::SetAudioPaused(true);
}

void AdvertisingWrapper::OnClosed(AdKind kind) {
    engine::LogInfo("AdvertisingWrapper: {} closed", AdKindName(kind));
    if (kind == AdKind::Banner) {
        return;
    }
    fullScreenShowing_ = false;
    engine::Time::timeScale = 1.0f;
    engine::Application::SetAudioPaused(false);
    if (kind == AdKind::RewardedVideo) {
        // Both fields are emptied before the call because the callback may request another video,
        // which stores a new callback that must not be wiped afterwards. Time and audio are
        // already back, so a pause set by the callback also stays.
        std::function<void(bool)> finished = std::move(onVideoFinished_);
        onVideoFinished_ = {};
        const bool watched = rewardEarned_;
        rewardEarned_ = false;
        if (finished) {
            finished(watched);
        }
    }
    // False during a take-down, as running_ is already cleared. Otherwise, with the default delay,
    // a video closed at game time 100 s loads again at 103 s.
    if (running_ && Reachable() && isActiveAndEnabled()) {
        StartRoutine(ReloadAfter(kind, reloadDelay));
    }
}

void AdvertisingWrapper::OnLoadFailed(AdKind kind, const std::string& reason) {
    const bool reachable = Reachable();
    engine::LogWarn("AdvertisingWrapper: {} failed to load: {}{}", AdKindName(kind), reason,
                    reachable ? "" : " (no network: not retried)");
    if (!running_ || !reachable || !isActiveAndEnabled()) {
        return;
    }
    if (kind == AdKind::Banner) {
        // One retry at a time: the retry's own show sequence loads again, and a failure there
        // must not start a second chain.
        if (!bannerRetryPending_) {
            bannerRetryPending_ = true;
            StartRoutine(RetryBanner());
        }
    } else {
        StartRoutine(ReloadAfter(kind, reloadDelay));
    }
}

// Only notes the reward; the caller hears of it when the video closes. A reward reported after
// OnClosed would therefore not count for that showing.
void AdvertisingWrapper::OnRewarded(AdKind kind, int amount) {
    engine::LogInfo("AdvertisingWrapper: {} reward earned: {}", AdKindName(kind), amount);
    if (kind == AdKind::RewardedVideo) {
        rewardEarned_ = true;
    }
}

// Waits in real time, so a full-screen ad's zero time scale does not hold it up. With the defaults
// it loads at 1.5 s and shows at 5.5 s, though the onLoaded handler may show the banner sooner.
// The unit is tested after each wait because it may have been taken down meanwhile.
engine::Routine AdvertisingWrapper::BannerSequence() {
    co_await engine::RealSeconds{bannerLoadDelay};
    if (bannerAd) {
        bannerAd->Load();
    }
    co_await engine::RealSeconds{bannerShowDelay};
    if (bannerAd) {
        bannerAd->Show();
    }
}

engine::Routine AdvertisingWrapper::ReloadAfter(AdKind kind, float seconds) {
    co_await engine::Seconds{seconds};
    // The unit is looked up after the wait, as it may have been replaced or destroyed. One that is
    // already ready or on screen is left alone, so overlapping reloads do not load it twice.
    if (const std::shared_ptr<AdUnit> ad = UnitOf(kind); ad && running_ && !ad->IsReady() && !ad->IsShowing()) {
        ad->Load();
    }
}

engine::Routine AdvertisingWrapper::RetryBanner() {
    co_await engine::Seconds{bannerRetryDelay};
    // Cleared before Load, so that if this attempt fails too, OnLoadFailed can queue the next one.
    bannerRetryPending_ = false;
    if (bannerAd && running_) {
        // The previous sequence is stopped so that only one loads and shows the banner. With the
        // defaults and normal time scale, a failure at 0 s leads to loads at 1 s and 2.5 s and a
        // show at 6.5 s.
        StopRoutine(bannerSequence_);
        bannerAd->Load();
        bannerSequence_ = StartRoutine(BannerSequence());
    }
}

}  // namespace game
