/*
 * Forwards the pause panel's ad requests to AdvertisingWrapper, looking the instance up anew on
 * each call.
 */
#include "game/online/wrapper_pause_advertising.hpp"

#include "game/online/advertising_wrapper.hpp"

namespace game {

void WrapperPauseAdvertising::CreateBannerAd() {
    if (AdvertisingWrapper* ads = AdvertisingWrapper::instance()) {
        ads->CreateBannerAd();
    }
}

void WrapperPauseAdvertising::ShowBannerAd() {
    if (AdvertisingWrapper* ads = AdvertisingWrapper::instance()) {
        ads->ShowBanner();
    }
}

// Readiness is not tested here; ShowStaticAdd is called whenever a wrapper exists.
void WrapperPauseAdvertising::ShowInterstitialAdIfReady() {
    if (AdvertisingWrapper* ads = AdvertisingWrapper::instance()) {
        ads->ShowStaticAdd();
    }
}

}  // namespace game
