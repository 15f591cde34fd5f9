/*
 * Replaces a drop-down's option texts with translations on enable and on language changes while
 * enabled. The first successful refresh saves the original texts as term keys, and later refreshes
 * rebuild the list from those keys, not from the displayed texts.
 */
#include "game/ui/localization_dropdown_options.hpp"

#include "engine/core/log.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/ui/dropdown.hpp"
#include "game/ui/localization_helper.hpp"

namespace game {

void LocalizationDropdownOptions::OnEnable() {
    engine::LocalizationManager::onLanguageChanged.Subscribe(this, &LocalizationDropdownOptions::OnLanguageChanged);
    LocalizationDropdownOptions_OnModifyLocalization();
}

void LocalizationDropdownOptions::OnDisable() {
    engine::LocalizationManager::onLanguageChanged.Unsubscribe(this, &LocalizationDropdownOptions::OnLanguageChanged);
}

void LocalizationDropdownOptions::LocalizationDropdownOptions_OnModifyLocalization() {
    // Without a current language nothing is captured or rebuilt; the subscription made in OnEnable
    // triggers another try when the language changes.
    if (engine::LocalizationManager::CurrentLanguage().empty()) {
        return;
    }
    // The keys are taken only once: after the first rebuild the options hold translations, which
    // can no longer serve as keys.
    if (!keysTaken_) {
        dropdown = GetComponent<engine::Dropdown>();
        if (!dropdown) {
            engine::LogWarn("LocalizationDropdownOptions on '{}': no drop-down list on the object", Name());
            return;
        }
        keysTaken_ = true;
        optionKeys.clear();
        for (const auto& option : dropdown->options) {
            optionKeys.push_back(option.text);
        }
    }
    engine::Dropdown* list = dropdown.Get();
    if (list == nullptr) {
        return;
    }
    // Read before the options are cleared, so the selection can be put back after the rebuild.
    const int selected = list->value();
    std::vector<std::string> texts;
    texts.reserve(optionKeys.size());
    for (const std::string& key : optionKeys) {
        texts.push_back(LocalizationHelper::GetTermTranslation(key, modifier));
    }
    list->ClearOptions();
    list->AddOptions(texts);
    list->RefreshShownValue();
    // The list has no empty selection: an index past the options falls back to its clamp.
    list->SetValueWithoutNotify(selected < static_cast<int>(texts.size()) ? selected : -1);
}

}  // namespace game
