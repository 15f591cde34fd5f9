#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class GameSettings;

/// The JSON form of the "Game/GameSettings" template (content/data/game_settings.json): credit
/// amounts, reward schedules and the car catalogue.
///
///     {"startingCredits": 5000, "creditsByEscaping": 1000, ...,
///      "fbDailyShare": {"startReward": 5000, "increment": 2000, "limit": 10, "hours": 24},
///      "fbDailyInvite": {...}, "dailyRewardedVideo": {...},
///      "carSettings": [{"name": "Hatch", "garageOrder": 1, "carClass": "C",
///                       "defaultState": "Unlocked", "selectable": true, "credits": 0,
///                       "isPoliceCar": false, "forcedUnlockMode": "None"}, ...]}
///
/// Every key is optional except a car's "name"; a missing one keeps the construction default.
/// Enumerations are written by name. Unknown keys, wrong types, negative amounts and car names
/// that are empty, contain '/' or repeat (ignoring case) are errors.
class GameSettingsFile {
public:
    /// Applies `text` to `target`'s configured fields; false with every problem found (one per
    /// line, each naming its JSON path) in *error, and `target` unchanged, when it is malformed.
    static bool Apply(std::string_view text, GameSettings& target, std::string* error = nullptr);
    /// True when `text` would apply and its catalogue is one the game can start with (at least a
    /// selectable civil car and a selectable police car); false with the problems in *error.
    static bool Check(std::string_view text, std::string* error = nullptr);
    /// The contents of `file`; nullopt with the reason in *error when it cannot be read.
    static std::optional<std::string> ReadText(const std::filesystem::path& file,
                                               std::string* error = nullptr);
};

}  // namespace game
