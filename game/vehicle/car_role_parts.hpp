#pragma once

#include <vector>

#include "game/vehicle/car.hpp"

namespace game {

/// What a car in one role carries: the builder adds exactly these parts for a role-built car,
/// and `Car::SetMode` keeps exactly these of a car that carries every role's parts.
struct CarRoleParts {
    /// `VehiclePoliceAI`.
    bool policeAI = false;
    /// `VehicleThiefAI`.
    bool thiefAI = false;
    /// `VehicleRaceDriverAI`.
    bool raceDriverAI = false;
    /// `VehicleNetworkTestAI`.
    bool networkTestAI = false;
    /// `VehicleHealth` (AI hit points).
    bool health = false;
    /// The child with the navigation agent.
    bool navigationAgent = false;
    /// The interior model.
    bool interior = false;
    /// The rear-view camera's object.
    bool rearViewCamera = false;
    /// Vehicle damage.
    bool damage = false;
    /// The package's rigid-body pause.
    bool rigidbodyPause = false;
    /// Vehicle audio and the tyre-effects component.
    bool vehicleAudio = false;
    /// The view-configuration and visuals components (in-car view, turning wheels).
    bool viewParts = false;
    /// The in-car camera pivot child.
    bool driverFrontPivot = false;
    /// The brake-light child and its flares.
    bool brakeLights = false;
    /// The audio child (a police car's siren).
    bool audioChild = false;
    /// The minimap marker.
    bool mapMarker = false;
    /// The network view and its synchronisation controller.
    bool network = false;
    /// The engine smoke.
    bool engineSmoke = false;
    /// Levels of detail kept, by the full template's level index (0 = closest).
    std::vector<int> lodLevels;
    /// Screen-relative transition heights (0..1) of the kept levels, in the same order.
    std::vector<float> lodHeights;

    /// The parts of `mode`; None carries every role's parts and every level of detail
    /// (`lodLevels` and `lodHeights` are then empty: the template's own set).
    static CarRoleParts Of(Car::Mode mode);
};

}  // namespace game
