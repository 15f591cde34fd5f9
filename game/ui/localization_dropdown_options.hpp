#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Dropdown;
}  // namespace engine

namespace game {

/// Keeps the options of the drop-down list on the same object translated: the option texts
/// found the first time are term keys, shown translated (case-modified by `modifier`) now and
/// after every language change, keeping the selection.
class LocalizationDropdownOptions : public engine::Behaviour {
public:
    /// Text modification code of the translations (0 none, 1 upper, 2 lower, 3 first upper,
    /// 4 title).
    int modifier = 0;
    /// The term keys of the options, in order; taken from the option texts on the first refresh.
    std::vector<std::string> optionKeys;
    /// The drop-down list, found on the first refresh.
    engine::Ref<engine::Dropdown> dropdown;

    void OnEnable() override;
    void OnDisable() override;
    /// Rebuilds the options from `optionKeys` in the current language (only while a language
    /// is current), keeping the selected index when it still exists.
    virtual void LocalizationDropdownOptions_OnModifyLocalization();

private:
    void OnLanguageChanged() { LocalizationDropdownOptions_OnModifyLocalization(); }

    bool keysTaken_ = false;
};

}  // namespace game
