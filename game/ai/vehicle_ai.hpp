#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/animation_curve.hpp"
#include "engine/math/ray.hpp"
#include "engine/math/vector3.hpp"
#include "engine/vehicle/driving_aids.hpp"
#include "game/vehicle/car_part.hpp"

namespace engine {
class Collider;
class Rigidbody;
class VehicleController;
}  // namespace engine

namespace game {

class VehicleNavMeshAgent;

/// The base of every computer-driven car, on the car's root object next to the vehicle
/// controller and the rigid body; its `VehicleNavMeshAgent` lives on a child object.
///
/// Subclasses decide where to go (`UpdateDestination` sets `destination` or fills the agent's
/// path); the base drives there by writing only the controller's throttle, brake and steer
/// inputs: a small state machine drives forward, brakes before reversing, reverses out of
/// dead ends and unsticks the car; a speed rule slows it before turns, on slipping tyres and
/// (with `wallAvoidanceMask`) before walls; a recovery rule rights a car lying on its side.
/// Speeds are the controller's signed speeds in m/s, angles degrees with positive to the right.
///
/// A car without a navigation agent in its children cannot be driven: Awake logs the error
/// "agent == null" and the component disables itself (`ready()` stays false). The same holds
/// for a missing controller or rigid body.
class VehicleAI : public engine::Behaviour, public CarPart {
public:
    /// The driving state.
    enum class BaseState { Idle = 0, Forward = 1, Reverse = 2, BrakeToReverse = 3, SleepReverse = 4, Stop = 5 };

    /// Throttle, brake and steer inputs the state machine asks for.
    struct Inputs {
        /// -1..1, negative reverses.
        float throttle = 0.0f;
        /// 0..1.
        float brake = 0.0f;
        /// -1 (left) .. 1 (right).
        float steer = 0.0f;
    };

    /// The last wall test's hit (`collider` empty when nothing was hit).
    struct WallHit {
        /// World point of impact, metres.
        engine::Vector3 point;
        /// Surface normal at the point.
        engine::Vector3 normal;
        /// Distance from the ray origin, metres.
        float distance = 0.0f;
        /// The collider hit.
        engine::Ref<engine::Collider> collider;
    };

    /// Below this |speed| (m/s) the car counts as stopped.
    static constexpr float sleepSpeedThreshold = 2.0f;
    /// Seconds below `sleepSpeedThreshold` after which the car counts as stuck.
    static constexpr float sleepingTimeThreshold = 1.0f;
    /// Within this ground distance of its destination a car is where it means to be (at the
    /// car it chases, for one): it pushes on instead of backing off or being set back, metres.
    static constexpr float pushDistance = 8.0f;
    /// Radius of the circle a car must leave to count as making headway, metres.
    static constexpr float stuckRadius = 3.0f;
    /// Wall ray length at standstill, metres.
    static constexpr float wallAvoidanceRayMinLen = 2.0f;
    /// Wall ray length added at top speed, metres.
    static constexpr float wallAvoidanceRayMaxLen = 50.0f;

    // Settings (car template).
    /// Smooth the inputs before writing them to the controller.
    bool smoothInputs = true;
    /// Normalised turn angle (0..1) to a fraction of the top speed.
    engine::AnimationCurve speedAngleCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    /// Look-ahead distance added at top speed, metres.
    float maxBrakeDistance = 50.0f;
    /// Distance ahead of the car at which the agent is held at top speed, metres.
    float agentMaxOffset = 15.0f;
    /// Lowest target speed a turn imposes, m/s.
    float minCurveSpeed = 11.0f;
    /// Overspeed coasted off without braking, m/s.
    float speedFreeGas = 4.17f;
    /// Growth of the brake input per second while a tyre slips.
    float brakingSpeedAccum = 0.5f;
    /// Sideways tyre slip (m/s) above which the car brakes.
    float brakingTireSleepThreshold = 1.15f;
    /// Layers hit by the wall ray; empty switches wall avoidance off.
    engine::LayerMask wallAvoidanceMask;
    /// Least time a blocked car (stuck without having moved, away from its destination) keeps
    /// to the other direction before the corner angle may turn it back, s; 0 switches it off.
    float blockedBackOffTime = 1.0f;
    /// Seconds a driving car may stay within 3 m of one place while still away from its
    /// destination before it is set back onto the road (`StuckReset`); 0 switches it off.
    float stuckResetTimeout = 10.0f;
    /// Start driving without an explicit `StartAI`.
    bool startOnAwake = false;
    /// Copy the handling values below into the controller on the first frame.
    bool overrideControllerSetup = false;
    /// Tyre friction copied to the controller.
    float tireFriction = 2.0f;
    /// Anti-roll copied to the controller, 0..1.
    float antiRoll = 0.2f;
    /// Force-curve shape copied to the controller, 0..1.
    float forceCurveShape = 0.5f;
    /// Driving aids copied to the controller.
    engine::DrivingAids aids;

    // State (set by code; read by the modes and subclasses).
    /// The controller on the same object.
    engine::Ref<engine::VehicleController> controller;
    /// The navigation agent in the children.
    engine::Ref<VehicleNavMeshAgent> agent;
    /// The rigid body on the same object.
    engine::Ref<engine::Rigidbody> rb;
    /// Where to drive, world metres; the zero vector means no destination.
    engine::Vector3 destination;
    /// Driving is enabled.
    bool start = false;
    /// Current state.
    BaseState baseState = BaseState::Idle;
    /// 1 / the controller's top forward speed, s/m.
    float inverseMaxSpeed = 0.0f;
    /// Speed cap set by subclasses and modes, m/s (clamped to [0, top speed] while driving).
    float keepSpeed = 0.0f;
    /// Frame at which `VehicleNavigatorManager` next refreshes this AI.
    int nextFrameNavManagerUpdate = 0;
    /// The forward rule decided to brake this frame.
    bool brake = false;
    /// Time the car fell below the sleep speed, seconds; 0 = not running.
    float sleepingTimeStart = 0.0f;
    /// Where the car was when it fell below the sleep speed, world metres.
    engine::Vector3 sleepingStartPosition;
    /// Signed speed when it fell below the sleep speed, m/s.
    float sleepingStartSpeed = 0.0f;
    /// Game time until which a blocked car keeps to the direction it backed off in, s.
    float backOffUntil = 0.0f;
    /// Centre of the 3 m circle the car has not left since `stuckSince`, world metres.
    engine::Vector3 stuckAnchor;
    /// Game time since which the car has stayed around `stuckAnchor`, s.
    float stuckSince = 0.0f;
    /// The circle the car was in before `stuckAnchor` (the way it came), world metres.
    engine::Vector3 previousStuckAnchor;
    /// Whether `previousStuckAnchor` holds a place.
    bool hasPreviousStuckAnchor = false;
    /// Fixed part of the look-ahead distance, metres.
    float minBrakeDistance = 0.25f;
    /// Look-ahead distance of this frame, metres.
    float brakeRayDistance = 0.0f;
    /// Seconds spent lying on the side (summed over episodes).
    float resetTime = 0.0f;
    /// Seconds on the side before the car is righted.
    float resetTimeout = 5.0f;
    /// Brake input built up while tyres slip, 0..
    float brakeInputAccum = 0.0f;
    /// Bias added to the corner angle before steering, degrees.
    float steernAngleOffset = 0.0f;
    /// Smoothing velocity of the throttle input.
    float throttleInputCurrVel = 0.0f;
    /// Smoothing velocity of the brake input.
    float brakeInputCurrVel = 0.0f;
    /// Smoothing velocity of the steer input.
    float steerInputCurrVel = 0.0f;
    /// The last wall ray.
    engine::Ray wallAvoidanceRay;
    /// The last wall hit.
    WallHit wallAvoidanceRaycastHit;
    /// Length of the last wall ray, metres.
    float wallAvoidanceRayLen = 0.0f;
    /// Forward axis reflected at the last wall hit (zero without a hit).
    engine::Vector3 wallAvoidanceReflect;

    /// The navigation agent's height, metres.
    [[nodiscard]] float height() const;
    /// Signed speed as a fraction of the top forward speed.
    [[nodiscard]] float normalizedSpeed() const;
    /// True when |speed| < 2 m/s.
    [[nodiscard]] bool stopped() const;
    /// True when Awake found the agent, the controller and the rigid body.
    [[nodiscard]] bool ready() const noexcept { return ready_; }

    /// Stays in every role; the role AIs override it.
    void FitRole(Car::Mode role, const CarRoleParts& keep) override;
    /// Takes the controller, rigid body and agent; logs "agent == null" and disables itself without one.
    void Awake() override;
    /// Reads the top speed, configures the agent and (optionally) the controller's handling.
    void Start() override;
    /// Refreshes the destination, runs the state machine, writes the inputs and rights the car.
    void Update() override;

    /// Where to go this frame; the base passes `destination` to the agent. True when handled.
    virtual bool UpdateDestination();
    /// Writes the inputs to the controller, smoothed when `smoothInputs` is set.
    virtual void ApplyInputs(float desiredThrottleInput, float desiredBrakeInput, float desiredSteerInput);
    /// Stuck detection: true once the car has stayed below 2 m/s for more than 1 s.
    virtual bool IsSleep();
    /// Enables driving.
    virtual void StartAI();
    /// Disables driving and returns to `Idle`.
    virtual void StopAI();
    /// Rights a car that has lain on its side below 1.4 m/s for `resetTimeout` seconds in total.
    virtual void CarReset();
    /// Sets a car that has made no headway for `stuckResetTimeout` seconds (see there) back
    /// onto the mesh, facing its way: where it last was on the mesh, or, when it is on the
    /// mesh already, where it was before it got stuck; not while another car stands there.
    void StuckReset();
    /// Casts the wall ray ahead; true (with `wallAvoidanceReflect`) when it hits a wall.
    virtual bool WallAvoidance();

    /// Makes the body kinematic, stops it and zeroes the four inputs.
    void Freeze();
    /// Makes the body dynamic again.
    void Unfreeze();

protected:
    /// The inputs of the state machine for this frame (state hand-overs included).
    Inputs EvaluateState();
    /// The forward driving rule: look-ahead, steering, target speed, brake and slip handling.
    Inputs DriveForward();
    /// Throttle 0, steer 0, brake 1 unless the car is already slower than 2 m/s.
    [[nodiscard]] Inputs Hold() const;

private:
    // Inputs when the state produced them, otherwise the state handed over to.
    struct Outcome {
        bool done = false;
        Inputs inputs;
    };

    Outcome EvaluateForward();
    Outcome EvaluateBrakeToReverse();
    Outcome EvaluateReverse(float forwardAngle);
    // Whether a blocked car still keeps to the direction it backed off in.
    [[nodiscard]] bool BackingOff() const;
    // After a stuck hand-over: when the car was blocked going `blockedDirection` (+1 forward,
    // -1 reverse), it keeps to the other direction for `blockedBackOffTime`.
    void StartBackOff(float blockedDirection);
    [[nodiscard]] float Speed() const;
    [[nodiscard]] static float GroundDistance(engine::Vector3 a, engine::Vector3 b);
    // Whether a car other than this one stands within reach of `spot`.
    [[nodiscard]] bool OtherCarAt(engine::Vector3 spot) const;
    // Puts the car at `spot` (raised a little), facing `heading` (a ground direction), at rest.
    void SetDownAt(engine::Vector3 spot, engine::Vector3 heading);
    [[nodiscard]] float MaxSpeed() const;
    [[nodiscard]] float CornerAngle() const;
    void CopyControllerSetup();

    bool ready_ = false;
};

}  // namespace game
