/*
 * Sets both links to the store page in Awake, replacing any configured values.
 */
#include "game/ui/rate_us_button.hpp"

#include "game/util/common_helper.hpp"

namespace game {

void RateUsButton::Awake() {
    LinkButton::Awake();
    url = CommonHelper::googlePlayStoreAppLink();
    deepLink = CommonHelper::googlePlayStoreAppDeepLink();
}

}  // namespace game
