#pragma once

#include <string_view>

#include "engine/vehicle/vehicle_camera_controller.hpp"

namespace game {

/// Children of a car template that code finds by name; the builder names them, the car's roles
/// remove them. The texts stay as they are, misspelling included: they are part of the game's
/// documented car layout.
struct CarChildNames {
    /// Parent of the brake-light flares.
    static constexpr std::string_view brakeLights = "BrakeLigths";
    /// The in-car camera's pivot, the name the vehicle camera controller looks for.
    static constexpr std::string_view driverFrontPivot = engine::VehicleCameraController::kDefaultDriverPivotName;
    /// Parent of the car's sound sources other than the engine's (the siren).
    static constexpr std::string_view audio = "Audio";
};

}  // namespace game
