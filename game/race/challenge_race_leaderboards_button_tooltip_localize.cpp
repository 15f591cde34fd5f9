/*
 * Writes a translated race label when enabled and again on each language change. The subscription
 * lasts only while the component is enabled, and OnEnable's own refresh catches changes made in
 * between.
 */
#include "game/race/challenge_race_leaderboards_button_tooltip_localize.hpp"

#include "engine/localization/localization_manager.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/localization_helper.hpp"

namespace game {

void ChallengeRaceLeaderboardsButtonTooltipLocalize::OnEnable() {
    engine::LocalizationManager::onLanguageChanged.Subscribe(this, &ChallengeRaceLeaderboardsButtonTooltipLocalize::Refresh);
    Refresh();
}

void ChallengeRaceLeaderboardsButtonTooltipLocalize::OnDisable() {
    engine::LocalizationManager::onLanguageChanged.Unsubscribe(this,
                                                               &ChallengeRaceLeaderboardsButtonTooltipLocalize::Refresh);
}

void ChallengeRaceLeaderboardsButtonTooltipLocalize::Refresh() {
    // Looked up on first use and then kept; without a text component Refresh does nothing.
    if (!label_) {
        label_ = GetComponent<engine::Text>();
    }
    if (engine::Text* text = label_.Get()) {
        // D2 pads to two digits, so 7 is passed as "07".
        text->text = LocalizationHelper::GetTermTranslation("CHALLENGE_RACE", LocalizationHelper::Modifier::ToTitle,
                                                            engine::Format("{0:D2}", number));
    }
}

}  // namespace game
