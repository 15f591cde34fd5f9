#pragma once

#include "engine/core/behaviour.hpp"

#include <optional>
#include <string_view>

namespace game {

/// The one component of every car: player, police, thief, race driver, garage display and remote
/// copy. For now it carries the enumerations the car catalogue shares with the rest of the game;
/// the component grows its driving roles, inputs and effects with the vehicle work.
class Car : public engine::Behaviour {
public:
    /// The role a car plays in a scene.
    enum class Mode {
        None = 0,
        Player = 1,
        Police = 2,
        Thief = 3,
        Garage = 4,
        Remote = 5,
        Race = 6,
    };

    /// Performance class, A the fastest.
    enum class CarClass {
        A = 0,
        B = 1,
        C = 2,
    };

    /// Whether the player owns the car.
    enum class GameState {
        Unlocked = 0,
        Locked = 1,
    };

    /// "A", "B" or "C"; "?" for a value outside the enumeration.
    static std::string_view CarClassName(CarClass carClass);
    /// The class named "A", "B" or "C" (exact), or nullopt.
    static std::optional<CarClass> ParseCarClass(std::string_view name);
    /// "Unlocked" or "Locked"; "?" for a value outside the enumeration.
    static std::string_view GameStateName(GameState state);
    /// The state named "Unlocked" or "Locked" (exact), or nullopt.
    static std::optional<GameState> ParseGameState(std::string_view name);
};

}  // namespace game
