#pragma once

#include "game/vehicle/pause_advertising.hpp"

namespace game {

/// The pause panel's banner and interstitial through the process's AdvertisingWrapper; each
/// call does nothing when there is no wrapper (ads never started or switched off).
class WrapperPauseAdvertising final : public PauseAdvertising {
public:
    void CreateBannerAd() override;
    void ShowBannerAd() override;
    void ShowInterstitialAdIfReady() override;
};

}  // namespace game
