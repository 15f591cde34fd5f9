#pragma once

#include <span>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace game {

class VehicleAI;

/// Spreads the destination refreshes of many AI cars over successive frames: a vehicle at
/// index i of `vehicles` waits the list size plus i frames between successful refreshes and
/// is tried again on the next frame after a failed one. Destroyed vehicles drop out.
class VehicleNavigatorManager : public engine::Behaviour {
public:
    /// The managed AIs, in refresh order.
    std::vector<engine::Ref<VehicleAI>> vehicles;

    /// Appends every AI, the i-th first refreshed i frames from now (the list is not cleared).
    void SetVehicles(std::span<VehicleAI* const> vehiclesAI);
    /// Appends one AI.
    void AddVehicle(VehicleAI* vehicle);
    /// Removes an AI when it is in the list.
    void RemoveVehicle(VehicleAI* vehicle);
    /// Empties the list.
    void Clear();

    /// Refreshes the vehicles whose frame has come.
    void Update() override;
};

}  // namespace game
