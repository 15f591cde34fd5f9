#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/text/date_time.hpp"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

/// A button that pays a growing reward once per cool-down: the n-th claim (from 1) pays
/// startReward + (n − 1) × increment credits, and a claim is allowed only when the application
/// time is strictly more than `hours` hours after the last one. The last claim time and the
/// claim count live in the preference store under the scene's keys. `remaining` (limit − count)
/// is only shown; claims are not stopped at the limit.
///
/// A claim is `Save`: the click operations of the subclasses start what earns it (a video, an
/// invitation, a share) and call `Save` when it completed.
class ScheduledRewardButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> remainingText;
    engine::Ref<engine::Text> rewardText;
    /// Store key of the last claim time; store key of the number of claims. Distinct per button.
    std::string ppKeyLastDateDailyReward;
    std::string ppKeyRewardCount;
    /// Claims offered (shown only), credits of the first claim, credits added per claim, and the
    /// cool-down between claims in hours.
    int limit = 10;
    int startReward = 1000;
    int increment = 100;
    int hours = 24;
    /// Grants each successful claim's reward to the player itself (CreditsWallet). Off by default:
    /// the screen that places the button grants it through onSucceed (the garage's AddCredits);
    /// a button placed where nobody listens turns it on (DailyRewardsPanel).
    bool grantCredits = false;
    /// Raised with the button and the claim's reward, credits, after a successful claim.
    engine::Event<ScheduledRewardButton*, int> onSucceed;

    /// Run-time values, as the last LoadPlayerPrefs left them.
    engine::DateTime lastDate;
    int count = 0;
    int remaining = 0;
    int currentReward = 0;

    /// The cool-down has passed: AppManager::now() is more than `hours` hours after lastDate.
    [[nodiscard]] virtual bool allowed() const;
    /// Reads the claim time and count, and shows the next reward and the claims remaining; the
    /// button is interactable exactly when allowed.
    virtual void LoadPlayerPrefs();
    /// A claim: when allowed, records it, calls `callback(true)`, grants and raises onSucceed
    /// with the reward shown before; otherwise `callback(false)`. Then loads again.
    virtual void Save(const std::function<void(bool)>& callback = {});

    void Start() override;

protected:
    /// Takes the schedule from the catalogue settings (subclasses), before the first load.
    virtual void ApplySchedule() {}
    void SetInteractable(bool interactable);
};

}  // namespace game
