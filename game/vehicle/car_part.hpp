#pragma once

#include "game/vehicle/car.hpp"
#include "game/vehicle/car_role_parts.hpp"

namespace game {

/// A component of a car that only some roles use and whose room sits above the vehicle: the
/// role AIs, the navigation agent, the network views. The car names none of them:
/// `Car::SetMode` asks every part on the car and its children to fit the new role, by the
/// role's entry of the parts table (`CarRoleParts`).
class CarPart {
public:
    virtual ~CarPart() = default;

    /// Keeps, deactivates or destroys this part for a car taking `role`, whose parts are
    /// `keep`; called by Car::SetMode while the car is inactive. Destroying is for good, as for
    /// the car's own role parts.
    virtual void FitRole(Car::Mode role, const CarRoleParts& keep) = 0;
};

}  // namespace game
