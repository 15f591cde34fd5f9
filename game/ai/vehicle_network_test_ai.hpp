#pragma once

#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "game/ai/vehicle_ai.hpp"

namespace engine {
class Spline;
class SplineControlPoint;
class Transform;
struct Collision;
}  // namespace engine

namespace game {

class Car;

/// A test driver for trying things alone: in `FindOther` it drives at a point predicted ahead
/// of `target` (another car); the first hard hit on that car (relative speed above 10 m/s)
/// switches it for good to `FollowSpline`, where it follows `spline` 15 m corner by corner,
/// taking junction branches that do not turn it back at random.
///
/// It sits on every car template and stays on the player's car until the session removes it,
/// so it never drives by itself: until `StartAI()` (or `FollowSpline`) it writes nothing to
/// the controller and the player's input keeps the car; after `StopAI()` it writes nothing
/// again. `Car::SetMode` removes it from AI, remote and garage cars. Distances are metres,
/// speeds m/s, times game seconds.
class VehicleNetworkTestAI : public VehicleAI {
public:
    /// Stays on the player's car only.
    void FitRole(Car::Mode role, const CarRoleParts& keep) override;

    /// Phase.
    enum class State { FindOther = 0, FollowSpline = 1 };

    /// Relative speed (m/s) a hit on `otherCar` must exceed to switch to `FollowSpline`.
    static constexpr float kHardHitSpeed = 10.0f;

    /// Phase [FindOther].
    State ntTestState = State::FindOther;
    /// The car to drive at in `FindOther`.
    engine::Ref<engine::Transform> target;
    /// The `Car` of `target`, looked up on demand.
    engine::Ref<Car> otherCar;
    /// Distance between the corners laid along the spline, metres.
    float splineCornerLength = 15.0f;
    /// The spline followed in `FollowSpline`; switched at junctions.
    engine::Ref<engine::Spline> spline;
    /// Travel direction along `spline`, +1 along or -1 against.
    int direction = 1;
    /// The car's nearest point on `spline`, world metres.
    engine::Vector3 nearest;
    /// The segment (its starting control point) of the look-ahead on `spline`.
    engine::Ref<engine::SplineControlPoint> currentCP;
    /// The car's position in the spline's local space, metres.
    engine::Vector3 local;
    /// Working normalized position on `spline`, 0..1.
    float tf = 0.0f;
    /// The last corner laid, world metres (also `destination`).
    engine::Vector3 nextPosition;
    /// The segment handled last at a junction.
    engine::Ref<engine::SplineControlPoint> lastReached;
    /// Set by a hard hit: the direction check pauses and further hits are ignored until
    /// `changingDirectionTimeout`.
    bool changingDirection = false;
    /// Pause after a hard hit, seconds.
    float changingDirectionTime = 2.0f;
    /// Game time at which the pause ends.
    float changingDirectionTimeout = 0.0f;

    /// Hands the car to this driver on purpose (the autopilot): `FollowSpline` on `route`,
    /// starting `travelDirection` (+1 along, -1 against; the direction check then keeps to the
    /// way the car points), from the car's nearest point on it. Enables the component,
    /// activates the navigation agent's object (the player's car has it deactivated) and
    /// starts driving; the caller switches the player's input off. False (logged, nothing
    /// changed) without a route or when the car cannot be driven (no agent, controller or
    /// rigid body, or the component has not woken yet).
    bool FollowSpline(engine::Spline* route, int travelDirection = 1);

    /// Reverses `direction` when the spline's tangent at `tf` (times `direction`) is more than
    /// 90 degrees off the car's forward axis; true when it did.
    bool ChangeDirection();

    /// Drives only once started; otherwise leaves the controller's inputs alone.
    void Update() override;
    /// `FindOther`: a navigation path to the prediction ahead of `target`; `FollowSpline`: a
    /// navigation path to the second corner laid along the spline.
    bool UpdateDestination() override;
    /// A hard hit on `otherCar` switches to `FollowSpline` and pauses the direction check.
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    bool FindOtherDestination();
    bool FollowSplineDestination();
    void PlaceOnSpline(const engine::Spline& route);
    void TakeJunction(engine::Spline& route);
    [[nodiscard]] bool HitsOtherCar(const engine::Collision& collision) const;
};

}  // namespace game
