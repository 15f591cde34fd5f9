#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "game/race/challenge.hpp"

#include <memory>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class Advertising;
class ChallengeManager;
class Fade;

/// The offer shown when the player's car enters a challenge's trigger: title and number, price
/// and reward, the stored best lap and race times, and the buttons to pay and compete, watch a
/// video and compete, practise, or leave.
class ChallengePanel : public engine::Behaviour {
public:
    // Configuration; any may be empty.
    engine::Ref<engine::Button> creditsButton;
    engine::Ref<engine::Button> practiceButton;
    engine::Ref<engine::Button> rewardedVideoButton;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::Text> bestLapTimeText;
    engine::Ref<engine::Text> bestRaceTimeText;
    /// The rewarded videos; the provider without videos unless the scene gives another.
    std::shared_ptr<Advertising> advertising;

    /// Keeps the manager and finds the panel's fade.
    void Init(ChallengeManager& manager);
    /// Fills the offer of the active challenge and shows it (fading in when `fading`).
    void Show(bool fading);
    /// Hides the panel (fading out when `fading`).
    void Hide(bool fading);
    /// Pays (or charges, when negative) `value` credits with the challenge message.
    void AddCredits(int value);
    /// There is an active challenge and the stored credits cover its price.
    [[nodiscard]] bool hasCredits() const;

    /// Pays the price and competes; nothing without enough credits.
    void CreditsButton_OnClick();
    /// Competes without paying.
    void PlayButton_OnClick();
    /// Practises.
    void PracticeButton_OnClick();
    /// Asks the advertising for a rewarded video; a watched one competes without paying.
    void RewardedVideoButton_OnClick();
    /// A rewarded video of `button` ended: competes without paying when it was watched.
    void OnRewardedVideoButtonEvent(const engine::Button* button, bool success);
    /// Leaves the challenge (also from the race screen).
    void ExitButton_OnClick();

    void Awake() override;

private:
    void PlayChallenge(Challenge::ChallengePlayMode mode);
    void FillTexts(const Challenge& challenge);

    engine::Ref<ChallengeManager> challengeManager_;
    engine::Ref<Fade> fade_;
};

}  // namespace game
