/*
 * Spreads destination refreshes by giving each vehicle a frame number before which it is left
 * alone. SetVehicles hands out successive frames, and Update walks the list and books a vehicle's
 * next turn only when its UpdateDestination returns true. Entries whose vehicle no longer exists
 * are dropped during the same pass.
 */
#include "game/ai/vehicle_navigator_manager.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "game/ai/vehicle_ai.hpp"

namespace game {

void VehicleNavigatorManager::SetVehicles(std::span<VehicleAI* const> vehiclesAI) {
    const int frame = engine::Time::frameCount;
    for (std::size_t i = 0; i < vehiclesAI.size(); ++i) {
        VehicleAI* vehicle = vehiclesAI[i];
        if (vehicle != nullptr) {
            vehicle->nextFrameNavManagerUpdate = frame + static_cast<int>(i);
        }
        vehicles.emplace_back(vehicle);
    }
}

void VehicleNavigatorManager::AddVehicle(VehicleAI* vehicle) { vehicles.emplace_back(vehicle); }

void VehicleNavigatorManager::RemoveVehicle(VehicleAI* vehicle) {
    const auto found = std::find_if(vehicles.begin(), vehicles.end(),
                                    [vehicle](const engine::Ref<VehicleAI>& entry) { return entry == vehicle; });
    if (found != vehicles.end()) {
        vehicles.erase(found);
    }
}

void VehicleNavigatorManager::Clear() { vehicles.clear(); }

void VehicleNavigatorManager::Update() {
    const int frame = engine::Time::frameCount;
    std::size_t i = 0;
    while (i < vehicles.size()) {
        VehicleAI* vehicle = vehicles[i].Get();
        if (vehicle == nullptr) {
            // Erasing moves the following entry into slot i, so the loop goes round without
            // advancing; otherwise that entry would be skipped.
            vehicles.erase(vehicles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (frame >= vehicle->nextFrameNavManagerUpdate && vehicle->UpdateDestination()) {
            // In a list of 4, index 1 refreshed at frame 100 is due again at frame 105.
            vehicle->nextFrameNavManagerUpdate = frame + static_cast<int>(i + vehicles.size());
        }
        ++i;
    }
}

}  // namespace game
