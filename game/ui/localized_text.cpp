/*
 * Shows a term's translation in the label on the same object, refreshing it on language changes
 * between enabling and disabling.
 */
#include "game/ui/localized_text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/localization_helper.hpp"

namespace game {

void LocalizedText::OnEnable() {
    // Needed on every enabling, since a language change while disabled is not heard.
    Apply();
    token_ = engine::LocalizationManager::onLanguageChanged.Subscribe([this] { Apply(); });
}

// The subscribed lambda captures this, so it must not outlive the component.
void LocalizedText::OnDisable() { engine::LocalizationManager::onLanguageChanged.Unsubscribe(token_); }

void LocalizedText::Apply() {
    if (engine::Text* label = gameObject()->GetComponent<engine::Text>()) {
        label->text = LocalizationHelper::GetTermTranslation(
            term, upperCase ? LocalizationHelper::Modifier::ToUpper : LocalizationHelper::Modifier::None);
    }
}

}  // namespace game
