#pragma once

#include "game/online/advertising.hpp"

namespace game {

/// The game's own ads, made and shown locally: a banner strip promoting a catalogue car, an
/// interstitial promoting one full screen, and a rewarded video as a timed panel (HouseAdUnit).
/// Nothing is fetched from anywhere. Its rewarded-video side plays through the process's
/// AdvertisingWrapper, like every screen's.
class HouseAdvertising final : public Advertising {
public:
    [[nodiscard]] bool IsRewardedVideoReady() const override;
    void ShowRewardedVideo(std::function<void(bool)> onFinished) override;
    [[nodiscard]] std::shared_ptr<AdUnit> CreateAd(AdKind kind, const std::string& adUnitId) override;
};

}  // namespace game
