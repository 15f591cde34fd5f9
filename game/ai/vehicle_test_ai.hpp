#pragma once

#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline.hpp"
#include "game/ai/vehicle_ai.hpp"

namespace engine {
class SplineControlPoint;
}  // namespace engine

namespace game {

/// A test driver that follows a network of splines: each frame it aims at the point
/// (agent radius + 15 m) ahead of its nearest point on `spline` and plans a navigation path
/// there. Whenever its look-ahead passes a control point of a junction it may carry on along
/// one of the connected splines (three times out of four, when `useConnections`). It drives
/// once started (`StartAI` or `startOnAwake`), as every VehicleAI. Distances are metres.
class VehicleTestAI : public VehicleAI {
public:
    /// Look-ahead beyond the agent radius along the spline, metres.
    static constexpr float kLookAhead = 15.0f;
    /// Chance (0..1) of taking a junction's branch when the look-ahead passes one.
    static constexpr float kConnectionChance = 0.75f;

    /// The spline followed; switched at junctions.
    engine::Ref<engine::Spline> spline;
    /// Travel direction along `spline`, +1 along or -1 against.
    int direction = 1;
    /// Take junction branches.
    bool useConnections = true;
    /// The car's nearest point on `spline`, world metres.
    engine::Vector3 nearest;
    /// The control point of the branch last taken.
    engine::Ref<engine::SplineControlPoint> currentCP;
    /// The car's position in the spline's local space, metres.
    engine::Vector3 local;
    /// The car's normalized position on `spline`, 0..1.
    float tf = 0.0f;
    /// The point aimed at, world metres (also `destination`).
    engine::Vector3 nextPosition;
    /// The control point reached last; reaching it again is ignored.
    engine::Ref<engine::SplineControlPoint> lastReached;

    /// Listens to the control points of `spline`.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Aims ahead along `spline` (once its tables exist), then drives; a `spline` set or
    /// switched since the last frame is listened to from now on.
    void Update() override;

    /// A control point passed by this driver's look-ahead: remembered, and at a junction
    /// possibly the start of a connected spline. Points passed by other movers are ignored.
    void OnMoveControlPointReached(const engine::Spline::ControlPointReachedArgs& arg);

private:
    void Subscribe();
    void Unsubscribe();

    engine::Ref<engine::Spline> subscribed_;
    // Set while this driver's own move runs, so that moves of others on a shared spline
    // do not steer it.
    bool moving_ = false;
};

}  // namespace game
