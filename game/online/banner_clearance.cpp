/*
 * Moves a panel down while the banner is on screen and back afterwards, polling the banner's state
 * each frame after the other updates.
 */
#include "game/online/banner_clearance.hpp"

#include "engine/ui/rect_transform.hpp"
#include "game/online/ad_unit.hpp"
#include "game/online/advertising_wrapper.hpp"

namespace game {

bool BannerClearance::BannerShown() {
    const AdvertisingWrapper* ads = AdvertisingWrapper::instance();
    return ads != nullptr && ads->adsRunning() && ads->bannerAd && ads->bannerAd->IsShowing();
}

void BannerClearance::Start() {
    if (const auto* rect = GetComponent<engine::RectTransform>()) {
        built_ = rect->anchoredPosition;
    }
}

void BannerClearance::LateUpdate() {
    auto* rect = GetComponent<engine::RectTransform>();
    const bool lower = BannerShown();
    // Writes the position only when the state changes. With built_.y at -20 and an offset of 90,
    // the panel goes to -110, then back to -20.
    if (rect == nullptr || lower == lowered_) {
        return;
    }
    lowered_ = lower;
    rect->anchoredPosition = lower ? engine::Vector2{built_.x, built_.y - offset} : built_;
}

}  // namespace game
