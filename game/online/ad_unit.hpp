#pragma once

#include "engine/core/event.hpp"

#include <string>

namespace game {

/// The three kinds of advertisement the game shows.
enum class AdKind { Banner, Interstitial, RewardedVideo };

/// One advertisement object of an advertising provider (a banner, an interstitial or a
/// rewarded video): loaded, then shown once it is ready, with the provider's notifications.
/// Main thread only.
class AdUnit {
public:
    AdUnit(AdKind kind, std::string adUnitId) : kind_(kind), adUnitId_(std::move(adUnitId)) {}
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    /// Raised when a load ended with an ad ready.
    engine::Event<> onLoaded;
    /// Raised with the provider's reason when a load failed.
    engine::Event<const std::string&> onLoadFailed;
    /// Raised when the ad came on screen.
    engine::Event<> onDisplayed;
    /// Raised when the ad left the screen (closed by the player or ended).
    engine::Event<> onClosed;
    /// Raised with the reward (the provider's amount) when a rewarded video was watched through,
    /// before onClosed.
    engine::Event<int> onRewarded;

    /// Asks for an ad; onLoaded or onLoadFailed follows.
    virtual void Load() = 0;
    /// An ad is loaded and not shown yet.
    [[nodiscard]] virtual bool IsReady() const = 0;
    /// Shows the loaded ad; nothing when none is ready.
    virtual void Show() = 0;
    /// Takes a shown banner off the screen (it stays loaded); interstitials and videos ignore it.
    virtual void Hide() {}
    /// Takes the ad off the screen and frees it; the unit loads nothing more.
    virtual void Destroy() = 0;
    /// True while the ad is on screen.
    [[nodiscard]] virtual bool IsShowing() const = 0;

    /// Its kind.
    [[nodiscard]] AdKind kind() const { return kind_; }
    /// The ad-unit identifier it was created for (the banner's placement name).
    [[nodiscard]] const std::string& adUnitId() const { return adUnitId_; }

private:
    AdKind kind_;
    std::string adUnitId_;
};

/// "Banner", "Interstitial", "RewardedVideo".
[[nodiscard]] const char* AdKindName(AdKind kind);

}  // namespace game
