/*
 * Asks for an interstitial each time the component is enabled, provided a wrapper exists.
 */
#include "game/online/ads.hpp"

#include "game/online/advertising_wrapper.hpp"

namespace game {

void ADS::OnEnable() {
    if (AdvertisingWrapper* wrapper = AdvertisingWrapper::instance()) {
        wrapper->ShowStaticAdd();
    }
}

}  // namespace game
