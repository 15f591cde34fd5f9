/*
 * Supplies the default advertising provider, a stateless adapter that forwards rewarded videos to
 * the process's wrapper. The wrapper and the ad switch are looked up on every call, so a change to
 * either takes effect at once.
 */
#include "game/online/advertising.hpp"

#include "game/online/ad_settings.hpp"
#include "game/online/ad_unit.hpp"
#include "game/online/advertising_wrapper.hpp"

namespace game {

namespace {

// The rewarded-video side of whatever provider the process's wrapper plays.
class WrappedAdvertising final : public Advertising {
public:
    [[nodiscard]] bool IsRewardedVideoReady() const override {
        const AdvertisingWrapper* wrapper = AdvertisingWrapper::instance();
        return AdSettings::adsEnabled() && wrapper != nullptr && wrapper->IsRewardedVideoReady();
    }
    void ShowRewardedVideo(std::function<void(bool)> onFinished) override {
        AdvertisingWrapper* wrapper = AdvertisingWrapper::instance();
        if (AdSettings::adsEnabled() && wrapper != nullptr) {
            wrapper->ShowRewardedAdd(std::move(onFinished));
        } else if (onFinished) {
            // With ads off or no wrapper the caller is still answered, with false, before this
            // call returns.
            onFinished(false);
        }
    }
};

}  // namespace

void Advertising::Initialize(const std::string&, std::function<void(bool ok, const std::string& detail)> onDone) {
    // The base provider has nothing to set up and reports success immediately, within the call.
    if (onDone) {
        onDone(true, {});
    }
}

std::shared_ptr<AdUnit> Advertising::CreateAd(AdKind, const std::string&) {
    // The base provider makes no ads, so callers must be ready for null.
    return nullptr;
}

std::shared_ptr<Advertising> Advertising::Default() {
    AdvertisingWrapper::Ensure();
    return std::make_shared<WrappedAdvertising>();
}

}  // namespace game
