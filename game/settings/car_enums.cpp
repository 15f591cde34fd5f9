/*
 * Maps the car enums to names and back. The parsers compare with the name functions, so each
 * spelling stands in one place and has to match exactly, case included.
 */
#include "game/settings/car_enums.hpp"

namespace game {

std::string_view CarClassName(CarClass carClass) {
    switch (carClass) {
        case CarClass::A:
            return "A";
        case CarClass::B:
            return "B";
        case CarClass::C:
            return "C";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

std::optional<CarClass> ParseCarClass(std::string_view name) {
    for (const CarClass carClass : {CarClass::A, CarClass::B, CarClass::C}) {
        if (CarClassName(carClass) == name) {
            return carClass;
        }
    }
    return std::nullopt;
}

std::string_view CarGameStateName(CarGameState state) {
    switch (state) {
        case CarGameState::Unlocked:
            return "Unlocked";
        case CarGameState::Locked:
            return "Locked";
    }
    return "?";
}

std::optional<CarGameState> ParseCarGameState(std::string_view name) {
    // A new state has to be listed here too, or its name would not parse.
    for (const CarGameState state : {CarGameState::Unlocked, CarGameState::Locked}) {
        if (CarGameStateName(state) == name) {
            return state;
        }
    }
    return std::nullopt;
}

}  // namespace game
