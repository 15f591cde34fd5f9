#pragma once

#include <string>

namespace game {

class Car;
class RaceController;
class RaceDriver;

/// Puts a car into a race in the order the race controller needs: a `RaceDriver` on the car,
/// `SetDriver` with the car's rigid body, position sensor and (for an opponent) its race-driver
/// AI, its `StartRace` on the controller's `onRaceStart`, then `AddDriver`, which moves the car
/// onto its grid slot. An opponent without obstacle sensors gets two, on either side of its nose.
class RaceEntry {
public:
    /// Sideways offset of each obstacle sensor from the car's centre line, metres.
    static constexpr float kSensorSide = 0.6f;

    /// Enters `car` on grid position `gridPosition` (1..the race's slot count) under `name`;
    /// the player's car is tracked from its sensor, an opponent through its AI. Returns the
    /// driver added to the car.
    static RaceDriver* Enter(RaceController& race, Car& car, int gridPosition, std::string name, bool isPlayer);
};

}  // namespace game
