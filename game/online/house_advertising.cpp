/*
 * Passes rewarded-video calls on to the current AdvertisingWrapper and makes ad units as
 * HouseAdUnit objects, keeping no state of its own.
 */
#include "game/online/house_advertising.hpp"

#include "game/online/advertising_wrapper.hpp"
#include "game/online/house_ad_unit.hpp"

namespace game {

bool HouseAdvertising::IsRewardedVideoReady() const {
    const AdvertisingWrapper* wrapper = AdvertisingWrapper::instance();
    return wrapper != nullptr && wrapper->IsRewardedVideoReady();
}

void HouseAdvertising::ShowRewardedVideo(std::function<void(bool)> onFinished) {
    if (AdvertisingWrapper* wrapper = AdvertisingWrapper::instance()) {
        wrapper->ShowRewardedAdd(std::move(onFinished));
    } else if (onFinished) {
        // Without a wrapper the callback still runs, at once and with false.
        onFinished(false);
    }
}

std::shared_ptr<AdUnit> HouseAdvertising::CreateAd(AdKind kind, const std::string& adUnitId) {
    return std::make_shared<HouseAdUnit>(kind, adUnitId);
}

}  // namespace game
