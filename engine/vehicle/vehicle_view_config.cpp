/*
 * Converts the car-local camera points to world space through the car's transform, afresh on each
 * call.
 */
#include "engine/vehicle/vehicle_view_config.hpp"

#include "engine/core/transform.hpp"

namespace engine {

Vector3 VehicleViewConfig::WorldLookAtPoint() const {
    return transform()->TransformPoint(lookAtPoint);
}

Vector3 VehicleViewConfig::WorldDriverView() const {
    return transform()->TransformPoint(driverView);
}

}  // namespace engine
