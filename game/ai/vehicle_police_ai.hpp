#pragma once

#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline.hpp"
#include "game/ai/vehicle_ai.hpp"

namespace engine {
class SplineControlPoint;
class Transform;
struct Collision;
}  // namespace engine

namespace game {

class Car;
class VehicleHealth;

/// The AI driver of a police car: patrols a closed spline circuit at `patrolMaxSpeed` until the
/// game mode starts a chase, then drives at full speed towards a point ahead of the target,
/// predicted from the target's speed and steering. Hard crashes cost health; a car whose health
/// is used up keeps following at a random reduced speed (`Behaviour::LetItGo`) until the next
/// chase. It sits on every car template; `Car::SetMode` removes it from every car that is not a
/// police car.
///
/// The game mode configures a new police car in this order: `patrolCircuit`, `target`,
/// `policeState` = `Patrol`, `StartAI()`. Distances are metres, speeds m/s, times seconds of game
/// time.
class VehiclePoliceAI : public VehicleAI {
public:
    /// Stays on police cars only.
    void FitRole(Car::Mode role, const CarRoleParts& keep) override;

    /// Main state; the game mode sets it.
    enum class State { Idle = 0, Patrol = 1, Chase = 2 };
    /// Patrol sub-state.
    enum class PatrolSubState { Init = 0, Patroling = 1 };
    /// Chase sub-state (`Finishing` is never entered).
    enum class ChaseSubState { Init = 0, Executing = 1, Finishing = 2 };
    /// How the chase aims; `Idle` and `FollowFromBehind` make the car hold and are never entered.
    enum class Behaviour { Idle = 0, Fastest = 1, FollowFromBehind = 2, LetItGo = 3 };

    /// Impact speed (m/s) a crash must exceed to cost health.
    static constexpr float kCrashImpactThreshold = 10.0f;
    /// Health points lost per m/s of a crash's impact speed.
    static constexpr float kCrashHealthPerImpact = 0.15f;
    /// Seconds between two draws of the reduced `LetItGo` speed.
    static constexpr float kLetItGoRedrawInterval = 5.0f;
    /// Share of the top speed drawn for `LetItGo`, lower end.
    static constexpr float kLetItGoMinSpeedShare = 0.5f;
    /// Share of the top speed drawn for `LetItGo`, upper end.
    static constexpr float kLetItGoMaxSpeedShare = 0.66f;

    /// Main state [Idle].
    State policeState = State::Idle;
    /// The car being chased (the player's car).
    engine::Ref<engine::Transform> target;
    /// The `Car` of `target`, taken from it when a chase starts without one.
    engine::Ref<Car> targetCar;
    /// How far ahead of the target the chase aims when the target runs at its top speed, metres.
    float maxRelativePredictedDistance = 40.0f;
    /// Speed cap while patrolling, m/s.
    float patrolMaxSpeed = 14.0f;
    /// Sensor range for a target ahead, metres (ground plane).
    float frontSensorRadius = 200.0f;
    /// Sensor range for a target behind, metres (ground plane).
    float backSensorRadius = 100.0f;
    /// The closed circuit to patrol; the game mode sets it.
    engine::Ref<engine::Spline> patrolCircuit;
    /// Travel direction along the circuit, +1 or -1.
    int patrolCircuitDirection = 1;
    /// Distance along the circuit beyond the agent radius at which the patrol destination sits, metres.
    float movingLength = 15.0f;
    /// The car's health, found in Awake.
    engine::Ref<VehicleHealth> health;
    /// Patrol sub-state.
    PatrolSubState patrolState = PatrolSubState::Init;
    /// Chase sub-state.
    ChaseSubState chaseState = ChaseSubState::Init;
    /// How the chase aims [Fastest].
    Behaviour currentBehaviour = Behaviour::Fastest;
    /// The circuit control point most recently passed; empty until the first patrol destination.
    engine::Ref<engine::SplineControlPoint> currentCP;
    /// The car's position in the circuit's local space, metres.
    engine::Vector3 local;
    /// The car's normalized position on the circuit, 0..1.
    float tf = 0.0f;
    /// The last patrol destination, world metres.
    engine::Vector3 nextPosition;
    /// Game time (seconds) after which the `LetItGo` speed cap is drawn again.
    float randomMaxSpeedForwardTimeout = 0.0f;

    /// Enters `Chase` (sub-state `Init`) unless already chasing.
    void StartChase();
    /// Back to `Patrol` (sub-state `Init`) with full health; nothing outside a chase.
    void EndChase();
    /// True when `target` is set.
    [[nodiscard]] bool HasTarget() const;
    /// True when the target is in sensor range: ground-plane distance strictly below
    /// `frontSensorRadius` when it lies ahead (or abeam), below `backSensorRadius` when behind.
    /// Range only: buildings in between do not hide it. False without a target.
    [[nodiscard]] bool CanSeeTarget() const;

    /// Patrol or chase destination by `policeState`; `Idle` answers true and does nothing.
    bool UpdateDestination() override;

    /// Common set-up, then takes the car's `VehicleHealth`.
    void Awake() override;
    /// Common first-frame set-up, then resets the sub-state of the current main state.
    void Start() override;
    /// Listens to the circuit's control points when a circuit is set.
    void OnEnable() override;
    /// Stops listening to the circuit's control points.
    void OnDisable() override;
    /// Runs the state of `policeState`; `Idle` leaves the inputs as they are.
    void Update() override;
    /// Hard crashes (impact above 10 m/s) cost 0.15 health points per m/s; in `Patrol` only
    /// crashes with objects on the "Vehicle" layer count. Used-up health switches to `LetItGo`.
    void OnCollisionEnter(engine::Collision& collision) override;

    /// A move along the circuit passed `arg.controlPoint`: it becomes `currentCP`.
    void OnMoveControlPointReached(const engine::Spline::ControlPointReachedArgs& arg);

private:
    bool PatrolDestination();
    bool ChaseDestination();
    void InitChase();
    [[nodiscard]] engine::Vector3 PredictedTargetPosition() const;
    [[nodiscard]] float NearestCircuitTF(const engine::Spline& circuit);
    void SubscribeCircuit();
    void UnsubscribeCircuit();
};

}  // namespace game
