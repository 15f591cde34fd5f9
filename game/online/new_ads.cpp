/*
 * Asks the advertising wrapper for an ad on enable, if a wrapper exists.
 */
#include "game/online/new_ads.hpp"

#include "game/online/advertising_wrapper.hpp"

namespace game {

void NewADS::OnEnable() {
    if (AdvertisingWrapper* wrapper = AdvertisingWrapper::instance()) {
        wrapper->ShowStaticAdd();
    }
}

}  // namespace game
