/*
 * Reads or changes the stored advertisement switch; setting the value it already has neither
 * writes the store nor raises onChanged.
 */
#include "game/online/ad_settings.hpp"

#include "game/persistence/player_prefs_helper.hpp"

namespace game {

bool AdSettings::adsEnabled(std::optional<bool> value) {
    const bool current = PlayerPrefsHelper::GetBool(PP_KEY, true);
    if (!value || *value == current) {
        return current;
    }
    PlayerPrefsHelper::SetBool(PP_KEY, *value);
    onChanged.Invoke(*value);
    return *value;
}

}  // namespace game
