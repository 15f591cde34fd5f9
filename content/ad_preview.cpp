/*
 * Waits until the ads are ready, then shows the one ad or shop view that the chosen kind asks for.
 * Start() launches Run(), which goes through its branches once and ends. The kind "banner" matches
 * no branch, so it only gets the log line.
 */
#include "content/ad_preview.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/online/advertising_wrapper.hpp"
#include "game/online/credits_store_panel.hpp"
#include "game/online/iap_manager.hpp"
#include "game/rewards/daily_rewards_panel.hpp"

namespace content {

bool AdPreview::IsKind(const std::string& kind) {
    return kind == "banner" || kind == "interstitial" || kind == "video" || kind == "store" || kind == "shop";
}

void AdPreview::Start() {
    StartRoutine(Run());
}

engine::Routine AdPreview::Run() {
    // The instance is looked up on each check because the wrapper may not exist yet. Both ad types
    // must be ready, whichever kind was chosen.
    co_await engine::Until{[] {
        const game::AdvertisingWrapper* wrapper = game::AdvertisingWrapper::instance();
        return wrapper != nullptr && wrapper->IsInterstitialReady() && wrapper->IsRewardedVideoReady();
    }};
    co_await engine::RealSeconds{delay};
    // Fetched again, since the wrapper may have gone during the delay.
    game::AdvertisingWrapper* wrapper = game::AdvertisingWrapper::instance();
    if (wrapper == nullptr) {
        co_return;
    }
    engine::LogInfo("AdPreview: showing the {}", kind);
    if (kind == "interstitial") {
        wrapper->ShowStaticAdd();
    } else if (kind == "video") {
        wrapper->ShowRewardedAdd();
    } else if (kind == "store" || kind == "shop") {
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas("CreditsStoreCanvas", 800);
        engine::SceneManager::DontDestroyOnLoad(canvas->gameObject());
        engine::UiFactory::CreateEventSystem();
        game::CreditsStorePanel* panel = game::CreditsStorePanel::Build(canvas->transform());
        // The store sits left of the rewards panel, which is placed at 320.
        panel->GetComponent<engine::RectTransform>()->anchoredPosition = {-300.0f, -20.0f};
        game::DailyRewardsPanel* rewards = game::DailyRewardsPanel::Build(canvas->transform());
        rewards->GetComponent<engine::RectTransform>()->anchoredPosition = {320.0f, -20.0f};
        game::IAPManager* manager = panel->manager();
        // Only "store" starts a purchase; "shop" stops at the two panels.
        if (kind == "store" && manager != nullptr) {
            manager->Buy(game::IAPManager::CREDITS_MEDIUM);
        }
    }
}

}  // namespace content
