#pragma once

namespace game {

class Car;

/// A component of a car that only some roles use and whose room sits above the vehicle: the
/// role AIs, the navigation agent, the network views. The car finds its parts through this
/// interface when it wakes, so the vehicle room includes none of their headers; each part
/// stores its own typed handle in the car's field for it.
class CarPart {
public:
    virtual ~CarPart() = default;

    /// Stores a handle to this part in `car`'s field for it (nothing for a part without one).
    virtual void AttachTo(Car& car) = 0;
};

}  // namespace game
