#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "game/ai/vehicle_nav_mesh_path.hpp"
#include "game/vehicle/car_part.hpp"

namespace engine {
class NavMeshAgent;
}  // namespace engine

namespace game {

/// The navigation agent of an AI car, on a child object of the car next to an engine
/// navigation-mesh agent (added in Awake when the template has none). The engine agent only
/// plans: it is pinned every frame at `offset` in front of the car and never moves anything.
/// Its corners are copied into `path`, from which the wrapper derives the signed angle and
/// ground distance to the next corner and to the curve after it (degrees, positive right;
/// metres). `Car::SetMode` deactivates its object for the player's car and removes it from
/// remote and garage cars.
class VehicleNavMeshAgent : public engine::Behaviour, public CarPart {
public:
    /// Local position at which the object is pinned each frame (the look-ahead point), metres.
    engine::Vector3 offset;
    /// Current path; spline drivers fill it themselves and then call `ComputeAngles`.
    VehicleNavMeshPath path;

    /// Signed angle from the car's forward axis to the first leg of `path`, degrees.
    [[nodiscard]] float nextCornerAngle() const noexcept { return nextCornerAngle_; }
    /// Signed angle between the first leg and a later leg, degrees; 0 when 10 degrees or less.
    [[nodiscard]] float nextCurveAngle() const noexcept { return nextCurveAngle_; }
    /// Ground length of the first leg when a curve is registered, else 0; metres.
    [[nodiscard]] float nextCurveDistance() const noexcept { return _nextCurveDistance; }
    /// True when `path` holds more than one corner.
    [[nodiscard]] bool hasPath() const noexcept { return path.hasPath(); }

    /// The engine agent's height, metres (0 without an engine agent).
    [[nodiscard]] float height() const;
    /// The engine agent's radius, metres (0 without an engine agent).
    [[nodiscard]] float radius() const;
    /// Sets the engine agent's radius, metres (> 0).
    void SetRadius(float value);
    /// The engine agent's speed, m/s.
    [[nodiscard]] float speed() const;
    /// Sets the engine agent's speed, m/s (>= 0).
    void SetSpeed(float value);
    /// The engine agent's stopping distance, metres.
    [[nodiscard]] float stoppingDistance() const;
    /// Sets the engine agent's stopping distance, metres (>= 0).
    void SetStoppingDistance(float value);
    /// The engine agent's area mask (NavArea bits, -1 = all areas).
    [[nodiscard]] int areaMask() const;
    /// Sets the engine agent's area mask.
    void SetAreaMask(int value);

    /// How far from the mesh a car or its target may be for `SetDestination` to still find
    /// the way over the nearest mesh points, metres.
    float rejoinDistance = 100.0f;

    /// Plans a path to `target` and copies it into `path`; true on success. The zero vector
    /// empties the path (true). A refused target is retried once at the nearest mesh point
    /// within 10 m, raised by the agent radius. When that fails too (the car has left the
    /// mesh, or the target lies further off it), the path runs from the mesh point nearest
    /// the car to the one nearest the target, both within `rejoinDistance`; a car off the mesh
    /// is led back by a first leg from its own position to the point where it last was on
    /// the mesh (when that is within `rejoinDistance`, else to the nearest). Without those, false: the last path is
    /// kept but followed from where the car is now (its start moves to the car, the corners
    /// within 5 m of it are dropped), so the car drives it to its end and holds there.
    virtual bool SetDestination(engine::Vector3 target);
    /// Where a stuck car can be set back onto the mesh: the point where this agent last was on
    /// it when that lies within `rejoinDistance`, else the mesh point nearest the agent within
    /// that distance; false when there is neither.
    bool RecoveryPoint(engine::Vector3& point) const;
    /// Recomputes the corner and curve values from `path`.
    void ComputeAngles();
    /// Nearest navigation-mesh point (all areas) within `maxDistance` metres of
    /// `sourcePosition` into `position` (zero when none); true when found.
    bool SamplePosition(engine::Vector3 sourcePosition, float maxDistance, engine::Vector3& position) const;

    /// Destroys its object on cars whose role has no navigation agent (remote, garage), and
    /// deactivates it on the player's car (the autopilot and the test drivers wake it).
    void FitRole(Car::Mode role, const CarRoleParts& keep) override;
    /// Takes (or adds) the engine agent on this object and configures it as a pure planner.
    void Awake() override;
    /// Pins the engine agent at `offset` and recomputes the angles.
    void Update() override;

protected:
    /// The engine agent on the same object.
    engine::Ref<engine::NavMeshAgent> agent;
    /// Ground length of the first leg, metres.
    float _nextCornerDistance = 0.0f;
    /// Ground length of the first leg when a curve is registered, metres.
    float _nextCurveDistance = 0.0f;

private:
    // The nearest mesh point within 10 m of a refused target, raised by the agent radius.
    bool RetryNearTarget(engine::NavMeshAgent& engineAgent, engine::Vector3 target);
    // A path over the mesh points nearest this agent and `target` (see SetDestination).
    bool Rejoin(const engine::NavMeshAgent& engineAgent, engine::Vector3 target);
    // Restarts the kept path at this agent, past the corners it has reached.
    void FollowKeptPath();

    // Start of the last planned path that began under this agent: a mesh point it was on.
    engine::Vector3 lastOnMesh_;
    bool hasLastOnMesh_ = false;
    // Local position zero, identity rotation, zero velocity, then local position = offset.
    void PinAgent();

    float nextCornerAngle_ = 0.0f;
    float nextCurveAngle_ = 0.0f;
};

}  // namespace game
