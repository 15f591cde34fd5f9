#pragma once

#include <functional>
#include <memory>
#include <string>

namespace game {

class AdUnit;
enum class AdKind;

/// The advertising service as the game uses it: a provider of ad objects (banner, interstitial,
/// rewarded video; `AdvertisingWrapper` drives them), and the rewarded-video side the screens
/// use directly: whether a video is ready, and showing one, which ends with whether the player
/// watched it through. Main thread only.
class Advertising {
public:
    virtual ~Advertising() = default;

    /// A rewarded video can be shown now.
    [[nodiscard]] virtual bool IsRewardedVideoReady() const = 0;
    /// Shows a rewarded video; `onFinished(true)` once it was watched to the end, `false` when it
    /// was skipped, failed or none was ready.
    virtual void ShowRewardedVideo(std::function<void(bool)> onFinished) = 0;

    /// Starts the service with the application key; `onDone(ok, detail)` follows (at once here:
    /// a provider without a service to start succeeds).
    virtual void Initialize(const std::string& appKey, std::function<void(bool ok, const std::string& detail)> onDone);
    /// A new ad object of `kind` for `adUnitId`; nullptr when the provider has none of that kind.
    [[nodiscard]] virtual std::shared_ptr<AdUnit> CreateAd(AdKind kind, const std::string& adUnitId);

    /// The rewarded videos the screens use: those of the process's AdvertisingWrapper (made on
    /// first use, with the game's own house ads); never one while ads are off (AdSettings).
    [[nodiscard]] static std::shared_ptr<Advertising> Default();
};

/// An advertising provider without videos: none is ever ready, and showing one fails at once.
class NoVideoAdvertising final : public Advertising {
public:
    [[nodiscard]] bool IsRewardedVideoReady() const override { return false; }
    void ShowRewardedVideo(std::function<void(bool)> onFinished) override {
        if (onFinished) {
            onFinished(false);
        }
    }
};

}  // namespace game
