#include "game/race/challenge_panel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/text/number_format.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/online/advertising.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/challenge_race.hpp"
#include "game/race/challenge_session.hpp"
#include "game/race/race_hud.hpp"
#include "game/ui/fade.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/util/common_helper.hpp"

#include <cstdint>

namespace game {

namespace {

void SetText(const engine::Ref<engine::Text>& ref, const std::string& value) {
    if (engine::Text* text = ref.Get()) {
        text->text = value;
    }
}

std::string Grouped(int value) {
    return engine::FormatValue(static_cast<std::int64_t>(value), "N0", LocalizationHelper::cultureInfo());
}

std::string BestTime(const char* initialTerm, float seconds) {
    return engine::Format("{1}{0}", CommonHelper::GetFormattedTimeInMinutes(seconds),
                          LocalizationHelper::GetTermTranslation(initialTerm, LocalizationHelper::Modifier::ToUpper));
}

}  // namespace

void ChallengePanel::Awake() {
    if (!advertising) {
        advertising = Advertising::Default();
    }
}

void ChallengePanel::Init(ChallengeManager& manager) {
    challengeManager_ = &manager;
    fade_ = GetComponent<Fade>();
    if (!advertising) {
        advertising = Advertising::Default();
    }
}

bool ChallengePanel::hasCredits() const {
    const ChallengeManager* manager = challengeManager_.Get();
    const Challenge* challenge = manager != nullptr ? manager->active.Get() : nullptr;
    const ChallengeSession* host = manager != nullptr ? manager->session() : nullptr;
    return challenge != nullptr && host != nullptr && host->StoredCredits() >= challenge->leveledPrice;
}

void ChallengePanel::FillTexts(const Challenge& challenge) {
    SetText(rewardText, Grouped(challenge.leveledReward));
    SetText(priceText, Grouped(challenge.leveledPrice));
    SetText(bestLapTimeText, BestTime("LAP_INITIAL", ChallengeRace::historicBestLapTime(challenge.index)));
    SetText(bestRaceTimeText, BestTime("RACE_INITIAL", ChallengeRace::historicBestRaceTime(challenge.index)));
    const ChallengeManager* manager = challengeManager_.Get();
    if (challenge.type == Challenge::ChallengeType::Race && manager != nullptr) {
        SetText(titleText, LocalizationHelper::GetTermTranslation("CHALLENGE_RACE", LocalizationHelper::Modifier::ToTitle,
                                                                  engine::Format("{0:D2}", challenge.index + 1)));
        SetText(numberText, engine::Format("{0}/{1}", challenge.index + 1, manager->challengeRaceCount()));
    } else {
        SetText(titleText, "");
        SetText(numberText, "");
    }
}

void ChallengePanel::Show(bool fading) {
    const ChallengeManager* manager = challengeManager_.Get();
    Challenge* challenge = manager != nullptr ? manager->active.Get() : nullptr;
    if (challenge != nullptr) {
        challenge->PreparePanel();
    }
    if (engine::Button* pay = creditsButton.Get()) {
        pay->interactable = hasCredits();
    }
    if (engine::Button* video = rewardedVideoButton.Get()) {
        video->interactable = advertising != nullptr && advertising->IsRewardedVideoReady();
    }
    if (Fade* fader = fade_.Get(); fading && fader != nullptr) {
        fader->FadeIn(false);
    } else {
        gameObject()->SetActive(true);
    }
    if (challenge != nullptr) {
        FillTexts(*challenge);
    }
}

void ChallengePanel::Hide(bool fading) {
    if (engine::Button* pay = creditsButton.Get()) {
        pay->interactable = hasCredits();
    }
    if (Fade* fader = fade_.Get(); fading && fader != nullptr) {
        fader->FadeOut();
    } else {
        gameObject()->SetActive(false);
    }
}

void ChallengePanel::PlayChallenge(Challenge::ChallengePlayMode mode) {
    ChallengeManager* manager = challengeManager_.Get();
    if (manager == nullptr || !manager->active) {
        return;
    }
    manager->Play(mode);
    Hide(false);
}

void ChallengePanel::CreditsButton_OnClick() {
    const ChallengeManager* manager = challengeManager_.Get();
    const Challenge* challenge = manager != nullptr ? manager->active.Get() : nullptr;
    if (challenge == nullptr || !hasCredits()) {
        return;
    }
    AddCredits(-challenge->leveledPrice);
    PlayChallenge(Challenge::ChallengePlayMode::Compete);
}

void ChallengePanel::PlayButton_OnClick() {
    PlayChallenge(Challenge::ChallengePlayMode::Compete);
}

void ChallengePanel::PracticeButton_OnClick() {
    PlayChallenge(Challenge::ChallengePlayMode::Practice);
}

void ChallengePanel::RewardedVideoButton_OnClick() {
    if (!advertising) {
        return;
    }
    const engine::Ref<ChallengePanel> self(this);
    const engine::Ref<engine::Button> button = rewardedVideoButton;
    advertising->ShowRewardedVideo([self, button](bool success) {
        if (ChallengePanel* live = self.Get()) {
            live->OnRewardedVideoButtonEvent(button.Get(), success);
        }
    });
}

void ChallengePanel::OnRewardedVideoButtonEvent(const engine::Button* button, bool success) {
    if (button != nullptr && button == rewardedVideoButton.Get() && success) {
        PlayChallenge(Challenge::ChallengePlayMode::Compete);
    }
}

void ChallengePanel::ExitButton_OnClick() {
    if (RaceHUD* hud = RaceHUD::_instance()) {
        if (engine::GameObject* finish = hud->finishPanel.Get()) {
            finish->SetActive(false);
        }
    }
    if (ChallengeManager* manager = challengeManager_.Get()) {
        manager->Exit();
    }
    Hide(true);
}

void ChallengePanel::AddCredits(int value) {
    const ChallengeManager* manager = challengeManager_.Get();
    if (ChallengeSession* host = manager != nullptr ? manager->session() : nullptr) {
        host->AddChallengeCredits(value);
    }
}

}  // namespace game
