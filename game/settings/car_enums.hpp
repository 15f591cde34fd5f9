#pragma once

#include <optional>
#include <string_view>

namespace game {

// The car's kinds that the catalogue stores. They live here, below the vehicle room, so the
// catalogue can name them without knowing the car; `Car` keeps them as `Car::CarClass` and
// `Car::GameState`.

/// Performance class, A the fastest.
enum class CarClass {
    A = 0,
    B = 1,
    C = 2,
};

/// Whether the player owns the car.
enum class CarGameState {
    Unlocked = 0,
    Locked = 1,
};

/// "A", "B" or "C"; "?" for a value outside the enumeration.
std::string_view CarClassName(CarClass carClass);
/// The class named "A", "B" or "C" (exact), or nullopt.
std::optional<CarClass> ParseCarClass(std::string_view name);
/// "Unlocked" or "Locked"; "?" for a value outside the enumeration.
std::string_view CarGameStateName(CarGameState state);
/// The state named "Unlocked" or "Locked" (exact), or nullopt.
std::optional<CarGameState> ParseCarGameState(std::string_view name);

}  // namespace game
