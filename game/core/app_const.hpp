#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct GarageScene;

/// Constants shared by every scene. Never instantiated.
class AppConst {
public:
    AppConst() = delete;

    /// The game mode a session plays; stored as a 32-bit signed integer.
    enum class GameMode : std::int32_t {
        None = -1,
        Thief = 0,
        Police = 1,
        Challenge = 2,
        Multiplayer = 3,
        CarTest = 4,
    };

    /// Name of the city scene that the game scene loads additively.
    static constexpr const char* citySceneName = "CityScene";
    /// Challenge races of the city, scenes "RaceScene_00" … "RaceScene_12".
    static constexpr int raceCount = 13;
    /// Scene name of challenge race `index` (0..raceCount-1), loaded additively on the city.
    [[nodiscard]] static std::string RaceSceneName(int index) {
        return std::string(index >= 0 && index < 10 ? "RaceScene_0" : "RaceScene_") + std::to_string(index);
    }

    /// The parameters of the next garage visit, made on first use with idle values; whoever
    /// opens the garage replaces it with a filled-in record before loading the garage scene.
    static GarageScene& garageScene();

    /// Game-version setting of the online mode: always "1.0".
    static std::string GetPhotonGameVersionSettings();

    /// The command-line word of a mode ("thief", "police", "challenge", "cartest",
    /// "multiplayer"; "" for None).
    static std::string_view GameModeName(GameMode mode);
    /// The mode named by `name` (ASCII case ignored; "" and "none" are None); nullopt for an
    /// unknown word.
    static std::optional<GameMode> ParseGameMode(std::string_view name);
};

}  // namespace game
