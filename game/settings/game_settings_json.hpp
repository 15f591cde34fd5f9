#pragma once

// JSON form of the catalogue's records, for code that stores them through
// PlayerPrefsHelper::SetObject / GetObject ("gameSettings", "policeGameLevel",
// "thiefGameLevel", "challengeRaceGameLevel"). Kept out of game_settings.hpp because it
// pulls in the JSON library.

#include "game/settings/game_settings.hpp"
#include "game/util/json_record.hpp"

namespace game {

SIRENLINE_JSON_RECORD_NON_INTRUSIVE(GameSettings::PlayerPrefsCarGameSetting, name, state)
SIRENLINE_JSON_RECORD_NON_INTRUSIVE(GameSettings::PlayerPrefsGameSettings, carSettings)
SIRENLINE_JSON_RECORD_NON_INTRUSIVE(GameSettings::GameLevel, level, won)

}  // namespace game
