/*
 * Detects a driving car that makes no headway and sets it down again on the navigation mesh. An
 * anchor point and a start time are carried from call to call; leaving the circle around the
 * anchor restarts both and keeps the old anchor as a fallback place. When the timeout runs out, a
 * spot is chosen, tested for other cars and given a heading along the planned way, and only then
 * is the car moved and its driving state cleared.
 */
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_path.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/ai/vehicle_ai.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/util/math_helper.hpp"

namespace game {
namespace {

// Height over the mesh point at which a car is set down, m.
constexpr float kSetDownLift = 0.3f;
// Another car's collider this close (m) to a set-down point keeps the car from being put there.
constexpr float kSetDownClearance = 2.5f;
// Height of the clearance test over the mesh point, m.
constexpr float kClearanceHeight = 0.8f;

}  // namespace

void VehicleAI::StuckReset() {
    engine::Rigidbody* body = rb.Get();
    VehicleNavMeshAgent* navigation = agent.Get();
    if (stuckResetTimeout <= 0.0f || body == nullptr || navigation == nullptr) {
        return;
    }
    const engine::Vector3 position = transform()->Position();
    const float now = engine::Time::time;
    const bool driving = start && !body->isKinematic() && navigation->hasPath() && !MathHelper::IsZero(destination) &&
                         GroundDistance(position, destination) > pushDistance;
    // Time spent parked, frozen, without a path or within `pushDistance` of the destination never
    // counts: the timer restarts on each such call.
    if (!driving) {
        stuckAnchor = position;
        stuckSince = now;
        return;
    }
    // Slow progress is enough: a car that gets 3.5 m from the anchor within the timeout starts a
    // new circle there, while one rocking 2 m back and forth keeps the old time.
    if (GroundDistance(position, stuckAnchor) > stuckRadius) {
        previousStuckAnchor = stuckAnchor;
        hasPreviousStuckAnchor = true;
        stuckAnchor = position;
        stuckSince = now;
        return;
    }
    if (now - stuckSince <= stuckResetTimeout) {
        return;
    }
    // A try that finds no free place waits for another timeout.
    stuckSince = now;
    engine::Vector3 spot;
    if (!navigation->RecoveryPoint(spot)) {
        return;
    }
    engine::Vector3 back;
    // If no mesh point lies near the previous anchor, `spot` stays the recovery point and the car
    // is set down almost where it stands.
    if (GroundDistance(spot, position) < stuckRadius && hasPreviousStuckAnchor &&
        navigation->SamplePosition(previousStuckAnchor, stuckRadius, back)) {
        // Stuck on the mesh (against a car or a corner): back to where it was before.
        spot = back;
    }
    if (OtherCarAt(spot)) {
        return;
    }
    engine::NavMeshPath way;
    engine::Vector3 heading = transform()->Forward();
    // A path of fewer than two corners gives no direction, so the car's own forward axis stays.
    if (engine::NavMesh::CalculatePath(spot, destination, engine::NavMesh::AllAreas, way) && way.corners.size() > 1) {
        heading = way.corners[1] - way.corners[0];
    }
    engine::LogInfo("VehicleAI '{}': no headway for {:.0f} s at ({:.1f}, {:.1f}), set back on the road at ({:.1f}, "
                    "{:.1f}) at {:.2f} s",
                    gameObject()->name, stuckResetTimeout, position.x, position.z, spot.x, spot.z, now);
    SetDownAt(spot, heading);
}

bool VehicleAI::OtherCarAt(engine::Vector3 spot) const {
    const int vehicles = static_cast<int>(engine::LayerMask::GetMask({"Vehicle"}).value);
    const engine::Transform* own = transform();
    for (const engine::Collider* collider :
         engine::Physics::OverlapSphere(spot + engine::Vector3::up * kClearanceHeight, kSetDownClearance, vehicles)) {
        // Comparing roots skips this car's own child colliders, which would otherwise block a spot
        // close to it.
        if (collider != nullptr && collider->transform()->Root() != own) {
            return true;
        }
    }
    return false;
}

void VehicleAI::SetDownAt(engine::Vector3 spot, engine::Vector3 heading) {
    heading.y = 0.0f;
    // A heading without a ground part keeps the current yaw; both branches drop pitch and roll, so
    // the car lands upright.
    const engine::Quaternion rotation = heading.SqrMagnitude() > 1e-6f
                                            ? engine::Quaternion::LookRotation(heading.Normalized(), engine::Vector3::up)
                                            : engine::Quaternion::Euler(0.0f, transform()->EulerAngles().y, 0.0f);
    const engine::Vector3 at = spot + engine::Vector3::up * kSetDownLift;
    engine::Rigidbody& body = *rb;
    body.SetPosition(at);
    body.SetRotation(rotation);
    body.SetVelocity(engine::Vector3::zero);
    body.SetAngularVelocity(engine::Vector3::zero);
    transform()->SetPositionAndRotation(at, rotation);
    baseState = start ? BaseState::Forward : BaseState::Idle;
    sleepingTimeStart = 0.0f;
    backOffUntil = 0.0f;
    stuckAnchor = at;
    // The older place is dropped, so the next reset cannot use it until the car has left this
    // circle.
    hasPreviousStuckAnchor = false;
}

}  // namespace game
