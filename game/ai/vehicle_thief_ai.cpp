/*
 * Drives a car that either flees along a spline circuit or hunts a target car, depending on
 * `thiefState`. `UpdateDestination` picks the branch. Fleeing lays path corners directly along the
 * circuit, or plans over the navigation mesh when the car is too far from it; hunting plans
 * towards a point predicted ahead of the target. The collision handlers report contact with
 * `targetCar` through `onCollision`, so they stay silent until that reference is set, which the
 * hunting branch does on demand.
 */
#include "game/ai/vehicle_thief_ai.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collision.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "game/ai/vehicle_ai_helper.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/vehicle/car.hpp"

namespace game {

void VehicleThiefAI::FitRole(Car::Mode /*role*/, const CarRoleParts& keep) {
    if (!keep.thiefAI) {
        engine::Destroy(this);
    }
}

void VehicleThiefAI::SetThiefState(State state) {
    thiefState = state;
    if (state == State::FindPolice) {
        currentCP = nullptr;
    }
}

bool VehicleThiefAI::ChangeDirection() {
    return VehicleAIHelper::ChangeDirection(spline.Get(), tf, direction, transform()->Forward());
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
    local = circuit->ToLocalPosition(position);
    tf = circuit->GetNearestPointTF(local);
    const engine::Vector3 nearest = circuit->InterpolateWorld(tf);
    // Height is ignored and squares are compared, which spares a square root: offsets of 3 and 4
    // give 25, to be held against the squared rejoin distance.
    const float dx = nearest.x - position.x;
    const float dz = nearest.z - position.z;
    if (dx * dx + dz * dz > circuitRejoinDistance * circuitRejoinDistance) {
        // Far from the circuit (a chase that began elsewhere, or a push off it), the straight
        // line to it may run through buildings: the navigation mesh finds the way back.
        float aheadTF = tf;
        // `Move` advances the TF it is given, so it works on copies here and `tf` keeps the car's
        // own position.
        int aheadDirection = direction;
        // The lower bound of 1 prevents a division by zero; with no steps the aim lies one full
        // path distance ahead.
        const float step = patrolCircuitPathDistance / static_cast<float>(std::max(patrolCircuitPathSteps, 1));
        destination = circuit->ToWorldPosition(
            circuit->Move(aheadTF, aheadDirection, step, engine::Spline::Clamping::Loop));
        return VehicleAI::UpdateDestination();
    }
    navigation->path.Clear();
    navigation->path.AddCorner(position);
    // Must run after `tf` is refreshed, which it reads, and before the corners are laid, which
    // follow `direction`.
    ChangeDirection();
    if (patrolCircuitPathSteps > 0) {
        const float step = patrolCircuitPathDistance / static_cast<float>(patrolCircuitPathSteps);
        float pathTF = tf;
        for (int i = 0; i < patrolCircuitPathSteps; ++i) {
            const engine::Vector3 corner = circuit->ToWorldPosition(
                circuit->Move(pathTF, direction, step, engine::Spline::Clamping::Loop));
            navigation->path.AddCorner(corner);
            // Only the nearest corner becomes the destination. With 50 as path distance and 5
            // steps, that is the corner 10 along the circuit.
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
    destination = VehicleAIHelper::PredictAhead(*player, targetCar.Get());
    return VehicleAI::UpdateDestination();
}

bool VehicleThiefAI::TouchesTargetCar(const engine::Collision& collision) const {
    const Car* car = targetCar.Get();
    if (car == nullptr || collision.gameObject == nullptr) {
        return false;
    }
    // Searches up the hierarchy, so a hit on a child object of the car counts too.
    return collision.gameObject->GetComponentInParent<Car>(true) == car;
}

void VehicleThiefAI::OnCollisionEnter(engine::Collision& collision) {
    if (TouchesTargetCar(collision)) {
        // The flag separates a fresh hit, sent with its impact speed, from lasting contact, which
        // `OnCollisionStay` sends with speed zero and only while escaping.
        onCollision.Invoke(collision.relativeVelocity.Magnitude(), true);
    }
}

void VehicleThiefAI::OnCollisionStay(engine::Collision& collision) {
    if (thiefState == State::Escaping && TouchesTargetCar(collision)) {
        onCollision.Invoke(0.0f, false);
    }
}

}  // namespace game
