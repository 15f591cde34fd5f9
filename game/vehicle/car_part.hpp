#pragma once

#include "game/vehicle/car.hpp"

namespace game {

/// A component of a car that only some roles use and whose room sits above the vehicle: the
/// role AIs, the navigation agent, the network views. Each part knows the roles it serves, so
/// the car names none of them: `Car::SetMode` asks every part on the car and its children to
/// fit the new role.
class CarPart {
public:
    virtual ~CarPart() = default;

    /// Keeps, deactivates or destroys this part for a car taking `role` (never None); called
    /// by Car::SetMode while the car is inactive. Destroying is for good, as for the car's own
    /// role parts.
    virtual void FitRole(Car::Mode role) = 0;
};

}  // namespace game
