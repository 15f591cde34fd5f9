#include "game/ai/vehicle_thief_ai.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/collision.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/vehicle/car.hpp"

#include <cmath>

namespace game {

namespace {

// Below this product of the two vector lengths the direction check has no direction to compare.
constexpr double kDegenerateLengthProduct = 1e-15;
constexpr float kReverseAngle = 90.0f;

}  // namespace

void VehicleThiefAI::SetThiefState(State state) {
    thiefState = state;
    if (state == State::FindPolice) {
        currentCP = nullptr;
    }
}

bool VehicleThiefAI::ChangeDirection() {
    const engine::Spline* circuit = spline.Get();
    if (circuit == nullptr) {
        return false;
    }
    const engine::Vector3 along = circuit->GetTangentWorld(tf) * static_cast<float>(direction);
    const engine::Vector3 forward = transform()->Forward();
    const double lengths = static_cast<double>(along.Magnitude()) * static_cast<double>(forward.Magnitude());
    if (lengths < kDegenerateLengthProduct) {
        return false;
    }
    if (engine::Vector3::Angle(along, forward) <= kReverseAngle) {
        return false;
    }
    direction = -direction;
    return true;
}

bool VehicleThiefAI::UpdateDestination() {
    switch (thiefState) {
        case State::Escaping:
            return EscapeDestination();
        case State::FindPolice:
            return FindPoliceDestination();
    }
    return true;
}

bool VehicleThiefAI::EscapeDestination() {
    engine::Spline* circuit = spline.Get();
    VehicleNavMeshAgent* navigation = agent.Get();
    if (circuit == nullptr || !circuit->initialized() || navigation == nullptr) {
        return true;
    }
    const engine::Vector3 position = transform()->Position();
    navigation->path.Clear();
    navigation->path.AddCorner(position);
    local = circuit->ToLocalPosition(position);
    tf = circuit->GetNearestPointTF(local);
    ChangeDirection();
    if (patrolCircuitPathSteps > 0) {
        const float step = patrolCircuitPathDistance / static_cast<float>(patrolCircuitPathSteps);
        float pathTF = tf;
        for (int i = 0; i < patrolCircuitPathSteps; ++i) {
            const engine::Vector3 corner = circuit->ToWorldPosition(
                circuit->Move(pathTF, direction, step, engine::Spline::Clamping::Loop));
            navigation->path.AddCorner(corner);
            if (i == 0) {
                destination = corner;
            }
        }
    }
    navigation->ComputeAngles();
    return true;
}

bool VehicleThiefAI::FindPoliceDestination() {
    const engine::Transform* player = target.Get();
    if (player == nullptr) {
        return true;
    }
    if (!targetCar) {
        targetCar = player->gameObject()->GetComponent<Car>();
    }
    destination = player->Position();
    const Car* car = targetCar.Get();
    const engine::VehicleController* vehicle = car != nullptr ? car->controller.Get() : nullptr;
    if (vehicle != nullptr && vehicle->maxSpeedForward() > 0.0f) {
        const float speed = vehicle->speed();
        const engine::Vector3 heading =
            engine::Quaternion::AngleAxis(vehicle->steerAngle(), engine::Vector3::up) * player->Forward();
        const float distance = std::fabs(speed) * kPredictionDistance / vehicle->maxSpeedForward();
        destination = speed > 0.0f ? destination + heading * distance : destination - heading * distance;
    }
    return VehicleAI::UpdateDestination();
}

bool VehicleThiefAI::TouchesTargetCar(const engine::Collision& collision) const {
    const Car* car = targetCar.Get();
    if (car == nullptr || collision.gameObject == nullptr) {
        return false;
    }
    return collision.gameObject->GetComponentInParent<Car>(true) == car;
}

void VehicleThiefAI::OnCollisionEnter(engine::Collision& collision) {
    if (TouchesTargetCar(collision)) {
        onCollision.Invoke(collision.relativeVelocity.Magnitude(), true);
    }
}

void VehicleThiefAI::OnCollisionStay(engine::Collision& collision) {
    if (thiefState == State::Escaping && TouchesTargetCar(collision)) {
        onCollision.Invoke(0.0f, false);
    }
}

}  // namespace game
