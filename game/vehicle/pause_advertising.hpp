#pragma once

namespace game {

/// The banner and interstitial side of the advertising service as the pause panel uses it.
/// The online room implements it (it sits above the car's room); without one the panel shows
/// no advertisement. Main thread only.
class PauseAdvertising {
public:
    virtual ~PauseAdvertising() = default;

    /// Creates the banner (hidden until shown).
    virtual void CreateBannerAd() = 0;
    /// Shows the banner created before.
    virtual void ShowBannerAd() = 0;
    /// Shows an interstitial when one is ready; nothing otherwise.
    virtual void ShowInterstitialAdIfReady() = 0;
};

}  // namespace game
