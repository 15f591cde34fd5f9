/*
 * Finds the spline point nearest to the car each frame, moves ahead along the spline from there
 * and hands the result to the base driver as the destination. Control-point events raised during
 * that move come back to the handler, which may swap `spline` at a junction. Update keeps working
 * on the spline it started with, so a swap shows in the aim point from the next frame.
 */
#include "game/ai/vehicle_test_ai.hpp"

#include "engine/core/transform.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/util/random_helper.hpp"

#include <vector>

namespace game {

void VehicleTestAI::OnEnable() {
    Subscribe();
}

void VehicleTestAI::OnDisable() {
    Unsubscribe();
}

void VehicleTestAI::Subscribe() {
    // Comparing with the spline last listened to prevents a double subscription when this runs
    // every frame.
    if (subscribed_.Get() == spline.Get()) {
        return;
    }
    Unsubscribe();
    if (engine::Spline* followed = spline.Get()) {
        followed->onControlPointReached.Subscribe(this, &VehicleTestAI::OnMoveControlPointReached);
        subscribed_ = followed;
    }
}

void VehicleTestAI::Unsubscribe() {
    if (engine::Spline* listened = subscribed_.Get()) {
        listened->onControlPointReached.Unsubscribe(this, &VehicleTestAI::OnMoveControlPointReached);
    }
    // Emptied so that enabling again subscribes even to the same spline.
    subscribed_ = nullptr;
}

void VehicleTestAI::Update() {
    engine::Spline* followed = spline.Get();
    if (followed == nullptr || !followed->initialized()) {
        return;
    }
    Subscribe();
    local = followed->ToLocalPosition(transform()->Position());
    tf = followed->GetNearestPointTF(local);
    nearest = followed->ToWorldPosition(followed->Interpolate(tf));
    const VehicleNavMeshAgent* navigation = agent.Get();
    // An agent radius of 2 m puts the aim point 17 m ahead; without an agent it is 15 m.
    const float ahead = (navigation != nullptr ? navigation->radius() : 0.0f) + kLookAhead;
    moving_ = true;
    const engine::Vector3 point = followed->Move(tf, direction, ahead, engine::Spline::Clamping::Loop);
    moving_ = false;
    // The move may have switched `spline` at a junction; the point is still on `followed`.
    nextPosition = followed->ToWorldPosition(point);
    destination = nextPosition;
    VehicleAI::Update();
}

void VehicleTestAI::OnMoveControlPointReached(const engine::Spline::ControlPointReachedArgs& arg) {
    engine::SplineControlPoint* reached = arg.controlPoint;
    if (!moving_ || reached == nullptr || reached == lastReached.Get()) {
        return;
    }
    lastReached = reached;
    if (!useConnections) {
        return;
    }
    // A draw of 0.6 takes a branch, one of 0.8 stays on the current spline.
    const std::vector<engine::SplineControlPoint*> connected = reached->ConnectedControlPoints();
    // The chance is drawn only at junctions, so the draws follow the junctions passed.
    if (connected.empty() || RandomHelper::Range01() > kConnectionChance) {
        return;
    }
    engine::SplineControlPoint* branch =
        connected[static_cast<std::size_t>(RandomHelper::Range(0, static_cast<int>(connected.size())))];
    // The junction is already remembered in `lastReached`, so a branch without a spline is not
    // drawn again until another point is passed.
    engine::Spline* next = branch->GetSpline();
    if (next == nullptr) {
        return;
    }
    Unsubscribe();
    currentCP = branch;
    spline = next;
    Subscribe();
    // The branch's own point counts as reached, so meeting it on the new spline does not trigger
    // another draw.
    lastReached = branch;
}

}  // namespace game
