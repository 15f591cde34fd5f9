#include "game/vehicle/car.hpp"

namespace game {

std::string_view Car::CarClassName(CarClass carClass) {
    switch (carClass) {
        case CarClass::A:
            return "A";
        case CarClass::B:
            return "B";
        case CarClass::C:
            return "C";
    }
    return "?";
}

std::optional<Car::CarClass> Car::ParseCarClass(std::string_view name) {
    for (const CarClass carClass : {CarClass::A, CarClass::B, CarClass::C}) {
        if (CarClassName(carClass) == name) {
            return carClass;
        }
    }
    return std::nullopt;
}

std::string_view Car::GameStateName(GameState state) {
    switch (state) {
        case GameState::Unlocked:
            return "Unlocked";
        case GameState::Locked:
            return "Locked";
    }
    return "?";
}

std::optional<Car::GameState> Car::ParseGameState(std::string_view name) {
    for (const GameState state : {GameState::Unlocked, GameState::Locked}) {
        if (GameStateName(state) == name) {
            return state;
        }
    }
    return std::nullopt;
}

}  // namespace game
