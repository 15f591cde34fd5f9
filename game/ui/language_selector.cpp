#include "game/ui/language_selector.hpp"

#include "engine/ui/toggle.hpp"
#include "game/ui/set_language.hpp"

namespace game {

void LanguageSelector::OnEnable() {
    languages.clear();
    for (SetLanguage* language : GetComponentsInChildren<SetLanguage>(true)) {
        languages.emplace_back(language);
    }
    // The toggles usually share a group, which keeps one on: the others go off first so the
    // current one is never switched off by its group.
    for (const bool current : {false, true}) {
        for (const auto& language : languages) {
            toggle = language->GetComponent<engine::Toggle>();
            if (toggle && language->IsCurrentLanguage() == current) {
                toggle->SetIsOnWithoutNotify(current);
            }
        }
    }
}

}  // namespace game
