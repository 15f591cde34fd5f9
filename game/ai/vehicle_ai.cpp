/*
 * Drives a car along its navigation path with a small state machine. Each frame Update passes on
 * the destination, has EvaluateState choose throttle, brake and steering, writes them to the
 * vehicle controller, and then runs CarReset and StuckReset. A state function either returns
 * inputs or changes baseState, in which case the next state is evaluated in the same frame.
 * Forward and reverse share the stuck timer of IsSleep and the back-off window, which together let
 * a blocked car try the other direction. Awake must find the agent, controller and body, or the
 * component disables itself.
 */
#include "game/ai/vehicle_ai.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/util/math_helper.hpp"

namespace game {

namespace {

// Corner angles (degrees) of the state machine's hand-overs.
constexpr float kTurnAroundAngle = 120.0f;
// Lower than the angle that starts a turn-round, so the car does not flicker between states:
// reversing begins above 120 degrees and lasts until the corner is within 90.
constexpr float kReverseDoneAngle = 90.0f;
// Stricter than the normal limit, for a car that got stuck while its corner was already within 90
// degrees.
constexpr float kSleepReverseDoneAngle = 45.0f;
// From this corner angle (degrees) on the wheel turns in proportion to the maximum steer angle.
constexpr float kFullSteerAngle = 30.0f;
// Below this |corner angle| (degrees) the curve after the corner sets the speed.
constexpr float kStraightCornerAngle = 10.0f;
// Righting: speed limit (m/s) and the roll range (degrees, exclusive) that counts as on the side.
constexpr float kResetSpeed = 1.4f;
constexpr float kSideRollMin = 60.0f;
constexpr float kSideRollMax = 300.0f;
// Smoothing time per unit of input change, seconds.
constexpr float kThrottleSmoothing = 0.2f;
constexpr float kBrakeSmoothing = 0.15f;
// This comes to 0.325 seconds per unit, so a swing from full left to full right, a change of 2,
// starts with a smoothing time of 0.65 seconds.
constexpr float kSteerSmoothing = 0.5f * 0.65f;
// A stuck car that moved less than this (ground, m) while it was below the sleep speed, and
// was not rolling the other way when it fell below it (m/s, along the way it tried to go),
// was blocked rather than slow to set off or turning round from the other direction.
constexpr float kBlockedDistance = 0.5f;
constexpr float kBlockedMinStartSpeed = -0.5f;

// Hand-overs within one frame never chain longer than this; the state rules cannot cycle, so
// reaching it means a rule was broken and the car holds.
constexpr int kMaxHandOvers = 8;

}  // namespace

float VehicleAI::height() const {
    const VehicleNavMeshAgent* navigation = agent.Get();
    return navigation != nullptr ? navigation->height() : 0.0f;
}

float VehicleAI::normalizedSpeed() const { return Speed() * inverseMaxSpeed; }

bool VehicleAI::stopped() const { return std::fabs(Speed()) < sleepSpeedThreshold; }

// Height is ignored, so bouncing on the suspension or settling on a slope does not count as
// progress.
float VehicleAI::GroundDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float VehicleAI::Speed() const {
    const engine::VehicleController* vehicle = controller.Get();
    return vehicle != nullptr ? vehicle->speed() : 0.0f;
}

float VehicleAI::MaxSpeed() const {
    const engine::VehicleController* vehicle = controller.Get();
    return vehicle != nullptr ? vehicle->maxSpeedForward() : 0.0f;
}

float VehicleAI::CornerAngle() const {
    const VehicleNavMeshAgent* navigation = agent.Get();
    return navigation != nullptr ? navigation->nextCornerAngle() : 0.0f;
}

void VehicleAI::FitRole(Car::Mode /*role*/, const CarRoleParts& /*keep*/) {}

void VehicleAI::Awake() {
    controller = GetComponent<engine::VehicleController>();
    rb = GetComponent<engine::Rigidbody>();
    agent = GetComponentInChildren<VehicleNavMeshAgent>(true);
    if (!agent) {
        engine::LogError("VehicleAI '{}': agent == null", gameObject()->name);
    }
    if (!controller || !rb) {
        engine::LogError("VehicleAI '{}': no vehicle controller or rigid body on the car", gameObject()->name);
    }
    // Start and Update both depend on this flag, and it is what allows Start to dereference the
    // agent and controller without further tests.
    ready_ = agent && controller && rb;
    if (!ready_) {
        SetEnabled(false);
    }
}

void VehicleAI::Start() {
    if (!ready_) {
        return;
    }
    const float maxSpeed = MaxSpeed();
    // With no top speed the inverse stays 0, so normalizedSpeed and the braking distance avoid a
    // division by zero.
    inverseMaxSpeed = maxSpeed > 0.0f ? 1.0f / maxSpeed : 0.0f;
    // Starting at top speed means this cap has no effect until something lowers it.
    keepSpeed = maxSpeed;
    baseState = BaseState::Idle;
    VehicleNavMeshAgent& navigation = *agent;
    navigation.SetSpeed(maxSpeed);
    navigation.SetStoppingDistance(0.0f);
    navigation.SetAreaMask(engine::NavMesh::AllAreas);
    // A car template carries the drivers of every role and the role removes the others at the
    // end of the creation frame; those still start, and must not overwrite the handling that
    // the remaining driver (with the mode's opponent level) copies.
    if (overrideControllerSetup && !IsDestroyRequested()) {
        CopyControllerSetup();
    }
    if (startOnAwake) {
        start = true;
    }
}

void VehicleAI::CopyControllerSetup() {
    engine::VehicleController& vehicle = *controller;
    vehicle.antiRoll = antiRoll;
    vehicle.tireFriction = tireFriction;
    vehicle.forceCurveShape = forceCurveShape;
    vehicle.aids = aids;
    vehicle.allowRuntimeSetupChanges = false;
}

void VehicleAI::Update() {
    if (!ready_ || !agent || !controller || !rb) {
        return;
    }
    // The destination goes first because the state rules below read the path and corner angles of
    // the navigation agent.
    UpdateDestination();
    const Inputs inputs = EvaluateState();
    ApplyInputs(inputs.throttle, inputs.brake, inputs.steer);
    CarReset();
    StuckReset();
}

bool VehicleAI::UpdateDestination() {
    VehicleNavMeshAgent* navigation = agent.Get();
    return navigation != nullptr && navigation->SetDestination(destination);
}

VehicleAI::Inputs VehicleAI::Hold() const {
    // Brakes fully while the car still rolls and lets go once it is below the sleep speed, with
    // the wheel centred throughout.
    return {0.0f, std::fabs(Speed()) < sleepSpeedThreshold ? 0.0f : 1.0f, 0.0f};
}

VehicleAI::Inputs VehicleAI::EvaluateState() {
    // Several states may be passed in one frame. A started, standing car in Idle with its corner
    // at 150 degrees goes to Forward, then to Reverse, and the third pass returns the reversing
    // inputs.
    for (int handOver = 0; handOver < kMaxHandOvers; ++handOver) {
        Outcome outcome;
        switch (baseState) {
            case BaseState::Idle:
                if (!start) {
                    return Hold();
                }
                baseState = BaseState::Forward;
                continue;
            case BaseState::Forward:
                outcome = EvaluateForward();
                break;
            case BaseState::BrakeToReverse:
                outcome = EvaluateBrakeToReverse();
                break;
            case BaseState::Reverse:
                outcome = EvaluateReverse(kReverseDoneAngle);
                break;
            case BaseState::SleepReverse:
                outcome = EvaluateReverse(kSleepReverseDoneAngle);
                break;
            case BaseState::Stop:
            default:
                baseState = BaseState::Idle;
                // Clearing start makes the following pass through Idle hold the car until StartAI
                // is called again.
                start = false;
                continue;
        }
        if (outcome.done) {
            return outcome.inputs;
        }
    }
    engine::LogWarn("VehicleAI '{}': state hand-overs did not settle, holding", gameObject()->name);
    return Hold();
}

VehicleAI::Outcome VehicleAI::EvaluateForward() {
    const VehicleNavMeshAgent& navigation = *agent;
    if (MathHelper::IsZero(destination) || !navigation.hasPath()) {
        return {true, Hold()};
    }
    const float angle = std::fabs(navigation.nextCornerAngle());
    // A car that could not reverse drives forward for a while even with the corner behind.
    if (angle > kTurnAroundAngle && !BackingOff()) {
        // A rolling car has to brake first, so that reverse throttle is only applied from a
        // standstill.
        baseState = stopped() ? BaseState::Reverse : BaseState::BrakeToReverse;
        return {};
    }
    if (IsSleep()) {
        // Stuck with the corner at 100 degrees, the car reverses until it is within 90. Stuck with
        // it at 20, the angle already satisfies the 45-degree limit, so only a back-off window
        // keeps the car reversing; without one, Forward resumes at once.
        baseState = angle > kReverseDoneAngle ? BaseState::Reverse : BaseState::SleepReverse;
        StartBackOff(1.0f);
        return {};
    }
    return {true, DriveForward()};
}

// While the window is open, the corner angle cannot send the car back to the direction it just
// failed in. A value of 0 means no window.
bool VehicleAI::BackingOff() const { return engine::Time::time < backOffUntil; }

// Called right after IsSleep returned true, and uses the position and speed that IsSleep stored
// when the car came to rest. The argument is the direction that failed, 1 for forward and -1 for
// reverse.
void VehicleAI::StartBackOff(float blockedDirection) {
    const engine::Vector3 position = transform()->Position();
    // Multiplying by the direction gives the speed along the attempted way. A car still rolling
    // forward at 0.3 m/s when it tried to reverse gives -0.3 and can count as blocked; at 0.8 m/s
    // it gives -0.8 and was merely turning round. Within pushDistance of the destination no car
    // counts as blocked.
    const bool blocked = sleepingStartSpeed * blockedDirection > kBlockedMinStartSpeed &&
                         GroundDistance(position, sleepingStartPosition) < kBlockedDistance &&
                         GroundDistance(position, destination) > pushDistance;
    // A car that was not blocked also loses any window still open from before.
    backOffUntil = blocked ? engine::Time::time + blockedBackOffTime : 0.0f;
}

VehicleAI::Outcome VehicleAI::EvaluateBrakeToReverse() {
    const float angle = CornerAngle();
    // The corner may swing back within reach while the car slows down, and then reversing is no
    // longer needed.
    if (std::fabs(angle) <= kReverseDoneAngle) {
        baseState = BaseState::Forward;
        return {};
    }
    if (stopped()) {
        baseState = BaseState::Reverse;
        return {};
    }
    if (IsSleep()) {
        baseState = BaseState::Forward;
        return {};
    }
    // The wheel already points to the corner's side here, because the car is still rolling
    // forward. Reverse uses the opposite sign.
    return {true, {0.0f, 1.0f, angle >= 0.0f ? 1.0f : -1.0f}};
}

VehicleAI::Outcome VehicleAI::EvaluateReverse(float forwardAngle) {
    const float angle = CornerAngle();
    // A blocked car backs off for a while even with the corner ahead, where the angle alone
    // would send it straight back into what blocks it (a wall, a car meeting it head-on).
    if (!BackingOff() && std::fabs(angle) <= forwardAngle) {
        baseState = BaseState::Forward;
        // Forward gets a stuck window of its own, not the rest of the reversing one.
        sleepingTimeStart = 0.0f;
        return {};
    }
    if (IsSleep()) {
        baseState = BaseState::Forward;
        // Being stuck in reverse opens a window too, otherwise Forward would see the corner behind
        // and reverse again immediately.
        StartBackOff(-1.0f);
        return {};
    }
    // Steering away from the corner while rolling backwards swings the nose towards it.
    return {true, {-1.0f, 0.0f, angle >= 0.0f ? -1.0f : 1.0f}};
}

VehicleAI::Inputs VehicleAI::DriveForward() {
    VehicleNavMeshAgent& navigation = *agent;
    engine::VehicleController& vehicle = *controller;
    const float speed = vehicle.speed();
    const float maxSpeed = vehicle.maxSpeedForward();
    // The offset grows with speed, reaching half of agentMaxOffset at half the top speed. The test
    // for positive speed also keeps a car at rest or rolling back from getting an offset.
    navigation.offset = speed > 0.0f ? engine::Vector3(0.0f, 0.0f, speed * agentMaxOffset / maxSpeed)
                                     : engine::Vector3::zero;
    brakeRayDistance = navigation.radius() + minBrakeDistance + maxBrakeDistance * speed * inverseMaxSpeed;

    const float cornerAngle = navigation.nextCornerAngle();
    const float steerAngle = cornerAngle + steernAngleOffset;
    const float maxSteer = vehicle.maxSteerAngle();
    // The base falls from 180 straight ahead to the maximum steer angle at 30 degrees and beyond,
    // so small angles are normalized against a larger base. With a maximum of 40 and a steer angle
    // of 15 it is 40 + 140 * 0.5 = 110.
    const float baseAngle =
        maxSteer + (180.0f - maxSteer) *
                       engine::Mathf::Clamp01(1.0f - std::min(std::fabs(steerAngle), kFullSteerAngle) / kFullSteerAngle);
    const float steer = MathHelper::NormalizeAngle(steerAngle, baseAngle);

    const bool curveAhead = navigation.nextCurveDistance() < brakeRayDistance;
    float turn = std::fabs(cornerAngle);
    // A nearly straight corner would allow full speed right up to the bend behind it, so the next
    // curve's angle is used once it lies within the braking distance.
    if (curveAhead && turn < kStraightCornerAngle) {
        turn = std::fabs(navigation.nextCurveAngle());
    }
    const float factor = speedAngleCurve.Evaluate(MathHelper::NormalizeAngle(turn, baseAngle));

    keepSpeed = engine::Mathf::Clamp(keepSpeed, 0.0f, maxSpeed);
    brake = false;
    // The curve speed has a floor, but keepSpeed has the last word. With a floor of 5, a factor of
    // 0.2 and a top speed of 20, the target is 5, or 3 if keepSpeed is 3.
    float targetSpeed = std::min(std::max(minCurveSpeed, factor * maxSpeed), keepSpeed);
    if (WallAvoidance()) {
        const float wallAngle = engine::Vector3::Angle(transform()->Forward(), wallAvoidanceReflect);
        // A wall ahead replaces the corner's target altogether, without the minCurveSpeed floor.
        // Meeting it head-on reflects the ray by 180 degrees, a grazing approach by only a few.
        targetSpeed = std::min(speedAngleCurve.Evaluate(MathHelper::NormalizeAngle(wallAngle)) * maxSpeed, keepSpeed);
    }
    if (curveAhead) {
        brake = speed > targetSpeed;
    }
    if (brake) {
        // A small excess is shed by coasting. With speedFreeGas at 3, a car at 12 m/s and a target
        // of 10 rolls without gas, while at 14 it brakes fully.
        if (speed - targetSpeed <= speedFreeGas) {
            brake = false;
            brakeInputAccum = 0.0f;
            return {0.0f, 0.0f, steer};
        }
        return {0.0f, 1.0f, steer};
    }
    for (const engine::Wheel& wheel : vehicle.wheels()) {
        if (std::fabs(wheel.slip.x) > brakingTireSleepThreshold) {
            brake = true;
            // One slipping wheel is enough to cut the throttle and build up the brake over time.
            // At a rate of 0.5 per second, one second of slip gives half brake; the sum restarts
            // once no wheel slips.
            brakeInputAccum += brakingSpeedAccum * engine::Time::deltaTime;
            return {0.0f, engine::Mathf::Clamp01(brakeInputAccum), steer};
        }
    }
    brakeInputAccum = 0.0f;
    return {1.0f, 0.0f, steer};
}

void VehicleAI::ApplyInputs(float desiredThrottleInput, float desiredBrakeInput, float desiredSteerInput) {
    engine::VehicleController* vehicle = controller.Get();
    if (vehicle == nullptr) {
        return;
    }
    if (!smoothInputs) {
        vehicle->throttleInput = desiredThrottleInput;
        vehicle->brakeInput = desiredBrakeInput;
        vehicle->steerInput = desiredSteerInput;
        return;
    }
    const float dt = engine::Time::deltaTime;
    constexpr float kNoSpeedLimit = engine::Mathf::Infinity;
    // Reverse throttle is negative, so the test is for non-zero rather than positive. Smoothing
    // applies only when a pedal is pressed; letting go takes effect at once.
    if (desiredThrottleInput != 0.0f) {
        const float current = vehicle->throttleInput;
        // The smoothing time shrinks with the remaining change: 0.2 seconds for a full unit, 0.1
        // for half. The velocity member carries over between frames, as SmoothDamp requires.
        vehicle->throttleInput =
            engine::Mathf::SmoothDamp(current, desiredThrottleInput, throttleInputCurrVel,
                                      std::fabs(current - desiredThrottleInput) * kThrottleSmoothing, kNoSpeedLimit, dt);
    } else {
        vehicle->throttleInput = 0.0f;
    }
    if (desiredBrakeInput > 0.0f) {
        const float current = vehicle->brakeInput;
        vehicle->brakeInput =
            engine::Mathf::SmoothDamp(current, desiredBrakeInput, brakeInputCurrVel,
                                      std::fabs(current - desiredBrakeInput) * kBrakeSmoothing, kNoSpeedLimit, dt);
    } else {
        vehicle->brakeInput = desiredBrakeInput;
    }
    const float steer = vehicle->steerInput;
    vehicle->steerInput = engine::Mathf::SmoothDamp(steer, desiredSteerInput, steerInputCurrVel,
                                                    std::fabs(steer - desiredSteerInput) * kSteerSmoothing,
                                                    kNoSpeedLimit, dt);
}

// Tells whether the car has stood for longer than sleepingTimeThreshold. Each call moves the timer
// on, so it is more than a query: any call made while the car rolls discards the wait so far.
bool VehicleAI::IsSleep() {
    const float now = engine::Time::time;
    if (!stopped()) {
        sleepingTimeStart = 0.0f;
        return false;
    }
    if (sleepingTimeStart == 0.0f) {
        sleepingTimeStart = now;
        // Position and speed are kept from the first standing frame and survive the timer's reset,
        // since StartBackOff needs them afterwards.
        sleepingStartPosition = transform()->Position();
        sleepingStartSpeed = Speed();
        return false;
    }
    if (now - sleepingTimeStart > sleepingTimeThreshold) {
        sleepingTimeStart = 0.0f;
        return true;
    }
    return false;
}

void VehicleAI::StartAI() { start = true; }

void VehicleAI::StopAI() {
    if (start) {
        // Update keeps running after this, so Idle brakes the car to rest instead of letting it
        // roll on.
        baseState = BaseState::Idle;
        start = false;
    }
}

void VehicleAI::CarReset() {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr || body->isKinematic() || std::fabs(Speed()) >= kResetSpeed) {
        return;
    }
    const engine::Vector3 euler = transform()->EulerAngles();
    // A roll of 90 or 270 degrees lies on a side and 180 on the roof, and all three pass; 30 or
    // 330 is an ordinary tilt.
    if (euler.z <= kSideRollMin || euler.z >= kSideRollMax) {
        return;
    }
    resetTime += engine::Time::deltaTime;
    if (resetTime > resetTimeout) {
        // Only the heading is kept, so the car stands up facing the way it lay.
        const engine::Quaternion upright = engine::Quaternion::Euler(0.0f, euler.y, 0.0f);
        body->SetRotation(upright);
        transform()->SetRotation(upright);
        // Leftover motion is removed, as it could tip the righted car over again.
        body->SetVelocity(engine::Vector3::zero);
        body->SetAngularVelocity(engine::Vector3::zero);
        resetTime = 0.0f;
    }
}

bool VehicleAI::WallAvoidance() {
    if (wallAvoidanceMask == engine::LayerMask::Nothing()) {
        return false;
    }
    // Cleared before the cast, so a miss does not leave the previous wall's values behind for
    // readers.
    wallAvoidanceReflect = engine::Vector3::zero;
    wallAvoidanceRaycastHit = WallHit{};
    const float maxSpeed = MaxSpeed();
    const float speedShare = maxSpeed > 0.0f ? Speed() / maxSpeed : 0.0f;
    // Rolling backwards shortens the ray. With a minimum of 2, a maximum of 10 and a speed share
    // of -0.5, the length is -3 and no ray is cast.
    wallAvoidanceRayLen = speedShare * wallAvoidanceRayMaxLen + wallAvoidanceRayMinLen;
    const engine::Vector3 forward = transform()->Forward().Normalized();
    wallAvoidanceRay = engine::Ray(transform()->Position() + engine::Vector3::up * height(), forward);
    if (wallAvoidanceRayLen <= 0.0f) {
        return false;
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(wallAvoidanceRay.origin, forward, hit, wallAvoidanceRayLen,
                                  static_cast<int>(wallAvoidanceMask.value))) {
        return false;
    }
    wallAvoidanceRaycastHit = {hit.point, hit.normal, hit.distance, engine::Ref<engine::Collider>(hit.collider)};
    // DriveForward compares this direction with the car's heading to judge how squarely the wall
    // is met.
    wallAvoidanceReflect = engine::Vector3::Reflect(forward, hit.normal);
    return true;
}

void VehicleAI::Freeze() {
    if (engine::Rigidbody* body = rb.Get()) {
        // A kinematic body is no longer moved by forces, and CarReset skips it, so a frozen car is
        // not righted.
        body->SetIsKinematic(true);
        body->SetVelocity(engine::Vector3::zero);
        body->SetAngularVelocity(engine::Vector3::zero);
    }
    if (engine::VehicleController* vehicle = controller.Get()) {
        vehicle->steerInput = 0.0f;
        vehicle->throttleInput = 0.0f;
        vehicle->brakeInput = 0.0f;
        vehicle->handbrakeInput = 0.0f;
    }
}

void VehicleAI::Unfreeze() {
    if (engine::Rigidbody* body = rb.Get()) {
        // Freeze leaves baseState and start alone, so handing the body back to the physics is
        // enough for the car to drive on from rest.
        body->SetIsKinematic(false);
    }
}

}  // namespace game
