/*
 * Steers a police car round a patrol circuit or after a target. StartChase and EndChase merely set
 * states; the setup that goes with them runs in a later Update, which then leaves the driving to
 * the base class. On patrol, control-point events raised by the car's own look-ahead move advance
 * currentCP, and currentCP in turn narrows the next search for the car's place on the circuit. In
 * a chase the destination is a point predicted ahead of the target, and crashes reduce the car's
 * health, which can switch the chase to a slower behaviour.
 */
#include "game/ai/vehicle_police_ai.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/util/random_helper.hpp"
#include "game/util/transform_helper.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_health.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The police car whose move along its circuit is raising control-point events right now.
// Police cars may share a circuit; a car only takes the points its own moves pass.
const VehiclePoliceAI* movingCar = nullptr;

}  // namespace

void VehiclePoliceAI::FitRole(Car::Mode /*role*/, const CarRoleParts& keep) {
    if (!keep.policeAI) {
        engine::Destroy(this);
    }
}

// A call during a running chase does nothing. Going through Init again would set keepSpeed and
// currentBehaviour back and so undo a LetItGo.
void VehiclePoliceAI::StartChase() {
    if (policeState != State::Chase) {
        policeState = State::Chase;
        chaseState = ChaseSubState::Init;
    }
}

void VehiclePoliceAI::EndChase() {
    if (policeState != State::Chase) {
        return;
    }
    policeState = State::Patrol;
    patrolState = PatrolSubState::Init;
    if (VehicleHealth* carHealth = health.Get()) {
        carHealth->Reset();
    }
}

bool VehiclePoliceAI::HasTarget() const {
    return static_cast<bool>(target);
}

// Only side and distance decide; nothing here tests for obstacles in between. With a front radius
// of 50 and a back radius of 20, a target 30 away is seen when ahead and missed when behind.
bool VehiclePoliceAI::CanSeeTarget() const {
    const engine::Transform* targetTransform = target.Get();
    if (targetTransform == nullptr) {
        return false;
    }
    const engine::Vector3 position = targetTransform->Position();
    const bool ahead = TransformHelper::CheckFrontYZero(*transform(), position);
    return TransformHelper::CheckRadiusYZero(*transform(), position,
                                             ahead ? frontSensorRadius : backSensorRadius);
}

bool VehiclePoliceAI::UpdateDestination() {
    switch (policeState) {
        case State::Chase:
            return ChaseDestination();
        case State::Patrol:
            return PatrolDestination();
        case State::Idle:
        default:
            return true;
    }
}

void VehiclePoliceAI::Awake() {
    VehicleAI::Awake();
    // May be null on a car without health; EndChase and OnCollisionEnter test for that.
    health = GetComponent<VehicleHealth>();
}

void VehiclePoliceAI::Start() {
    VehicleAI::Start();
    // Whatever sub-state the car was given, the one matching its state begins at Init, so the
    // setup runs in the first Update that allows it.
    if (policeState == State::Chase) {
        chaseState = ChaseSubState::Init;
    } else if (policeState == State::Patrol) {
        patrolState = PatrolSubState::Init;
    }
}

void VehiclePoliceAI::OnEnable() {
    if (patrolCircuit) {
        SubscribeCircuit();
    }
}

// The circuit can be shared and can outlive this car, so it must not go on calling a disabled
// component.
void VehiclePoliceAI::OnDisable() {
    UnsubscribeCircuit();
}

void VehiclePoliceAI::Update() {
    switch (policeState) {
        case State::Patrol:
            if (patrolState == PatrolSubState::Init) {
                // With no current point, NearestCircuitTF searches the whole circuit and
                // subscribes again, which a patrol after a chase needs because InitChase dropped
                // the subscription. Driving begins with the next Update.
                currentCP = {};
                patrolState = PatrolSubState::Patroling;
                keepSpeed = patrolMaxSpeed;
                return;
            }
            VehicleAI::Update();
            return;
        case State::Chase:
            // Without a target the car is not driven and a pending Init stays pending, so the
            // setup runs once there is a target whose Car it can look up.
            if (!target) {
                return;
            }
            if (chaseState == ChaseSubState::Init) {
                InitChase();
            }
            VehicleAI::Update();
            return;
        case State::Idle:
        default:
            return;
    }
}

// Undoes the patrol setup and prepares the chase. It runs before the base Update of the same
// frame, so that update already works with the chase speed, which is the car's own top speed, or 0
// without a controller.
void VehiclePoliceAI::InitChase() {
    UnsubscribeCircuit();
    if (engine::Spline* circuit = patrolCircuit.Get(); circuit != nullptr && circuit->IsEnabled()) {
        circuit->SetEnabled(false);
    }
    const engine::VehicleController* vehicle = controller.Get();
    keepSpeed = vehicle != nullptr ? vehicle->maxSpeedForward() : 0.0f;
    chaseState = ChaseSubState::Executing;
    currentBehaviour = Behaviour::Fastest;
    if (!targetCar) {
        if (engine::Transform* targetTransform = target.Get()) {
            targetCar = targetTransform->gameObject()->GetComponent<Car>();
        }
    }
}

bool VehiclePoliceAI::PatrolDestination() {
    // The early returns below then leave zero here, not a point from a former chase or refresh.
    destination = engine::Vector3::zero;
    engine::Spline* circuit = patrolCircuit.Get();
    if (circuit == nullptr) {
        return true;
    }
    // A chase switches the circuit off, whether begun by this car or by another one sharing it, so
    // a patrolling car switches it on again. If it is not initialized yet, this refresh plans
    // nothing.
    if (!circuit->IsEnabled()) {
        circuit->SetEnabled(true);
    }
    if (!circuit->initialized()) {
        return true;
    }
    local = GameObjectHelper::ToLocalPosition(*circuit->transform(), transform()->Position());
    // Reads local, so the line above has to come first. The result is the start of the move below:
    // a radius of 2 and a movingLength of 10 put the destination 12 further along.
    tf = NearestCircuitTF(*circuit);
    const VehicleNavMeshAgent* navigation = agent.Get();
    const float lookAhead = (navigation != nullptr ? navigation->radius() : 0.0f) + movingLength;
    // Move reports the control points it passes before it returns, so the mark is set for just
    // this call. Left set, it would let points passed by other movers change currentCP.
    movingCar = this;
    const engine::Vector3 ahead =
        circuit->Move(tf, patrolCircuitDirection, lookAhead, engine::Spline::Clamping::Loop);
    movingCar = nullptr;
    nextPosition = circuit->ToWorldPosition(ahead);
    destination = nextPosition;
    return VehicleAI::UpdateDestination();
}

float VehiclePoliceAI::NearestCircuitTF(const engine::Spline& circuit) {
    const int segments = circuit.SegmentCount();
    const int start = circuit.IndexOf(currentCP.Get());
    if (start >= 0 && start < segments) {
        // The car is on the segment of the point it last passed or on the one after it.
        const int next = circuit.closed ? (start + 1) % segments : std::min(start + 1, segments - 1);
        return circuit.GetNearestPointTF(local, start, next);
    }
    // The current point is unknown or not on this circuit, so the whole circuit is searched. The
    // segment found becomes the new current point, which lets the next refresh use the narrow
    // search, and the subscription keeps it moving from there.
    const float nearest = circuit.GetNearestPointTF(local);
    currentCP = circuit.SegmentAt(nearest);
    SubscribeCircuit();
    return nearest;
}

bool VehiclePoliceAI::ChaseDestination() {
    switch (currentBehaviour) {
        case Behaviour::Fastest:
            destination = PredictedTargetPosition();
            return VehicleAI::UpdateDestination();
        case Behaviour::LetItGo: {
            destination = PredictedTargetPosition();
            const bool handled = VehicleAI::UpdateDestination();
            // LetItGo aims at the same point as Fastest and differs in speed alone. A new share of
            // the top speed is drawn once the interval has run out and holds until the next draw:
            // shares of 0.5 to 0.8 of a top speed of 40 give 20 to 32.
            if (engine::Time::time > randomMaxSpeedForwardTimeout) {
                const engine::VehicleController* vehicle = controller.Get();
                const float topSpeed = vehicle != nullptr ? vehicle->maxSpeedForward() : 0.0f;
                keepSpeed = topSpeed * RandomHelper::Range(kLetItGoMinSpeedShare, kLetItGoMaxSpeedShare);
                randomMaxSpeedForwardTimeout = engine::Time::time + kLetItGoRedrawInterval;
            }
            return handled;
        }
        case Behaviour::Idle:
        case Behaviour::FollowFromBehind:
        default:
            // VehicleNavMeshAgent takes a zero destination as the order to empty its path.
            destination = engine::Vector3::zero;
            return VehicleAI::UpdateDestination();
    }
}

engine::Vector3 VehiclePoliceAI::PredictedTargetPosition() const {
    const engine::Transform* targetTransform = target.Get();
    if (targetTransform == nullptr) {
        return engine::Vector3::zero;
    }
    engine::Vector3 predicted = targetTransform->Position();
    const Car* car = targetCar.Get();
    const engine::VehicleController* vehicle = car != nullptr ? car->controller.Get() : nullptr;
    // The target's plain position serves when there is no car to read a speed from; the test also
    // keeps the division below from dividing by zero.
    if (vehicle == nullptr || vehicle->maxSpeedForward() <= 0.0f) {
        return predicted;
    }
    const float speed = vehicle->speed();
    // Driving backwards the car moves against its forward axis, so the steered heading mirrors.
    const float steer = speed < 0.0f ? -vehicle->steerAngle() : vehicle->steerAngle();
    const engine::Vector3 heading =
        engine::Quaternion::AngleAxis(steer, engine::Vector3::up) * targetTransform->Forward();
    // The lead grows with the share of top speed in use: a maximum of 20 at speed 15 out of 30
    // gives a point 10 ahead.
    predicted += heading * (maxRelativePredictedDistance * std::fabs(speed) / vehicle->maxSpeedForward());
    return predicted;
}

void VehiclePoliceAI::OnCollisionEnter(engine::Collision& collision) {
    // In a chase a hit on anything counts, on patrol just one on an object in the "Vehicle" mask,
    // and in Idle none.
    const bool counts =
        policeState == State::Chase || (policeState == State::Patrol && collision.gameObject != nullptr &&
                                        GameObjectHelper::InMask(*collision.gameObject, {"Vehicle"}));
    if (!counts) {
        return;
    }
    const engine::Rigidbody* body = rb.Get();
    const engine::Vector3 ownVelocity = body != nullptr ? body->velocity() : engine::Vector3::zero;
    const float impact = (collision.relativeVelocity - ownVelocity).Magnitude();
    if (impact <= kCrashImpactThreshold) {
        return;
    }
    VehicleHealth* carHealth = health.Get();
    // A true result from Decrease makes the car ease off. On patrol the new behaviour has no
    // effect, as InitChase sets Fastest when a chase begins.
    if (carHealth != nullptr && carHealth->Decrease(impact * kCrashHealthPerImpact)) {
        currentBehaviour = Behaviour::LetItGo;
    }
}

void VehiclePoliceAI::OnMoveControlPointReached(const engine::Spline::ControlPointReachedArgs& arg) {
    // Only the points this car's own look-ahead passes: other movers on the same circuit (police,
    // the thief, an autopilot, walkers) raise the same event.
    if (movingCar != this) {
        return;
    }
    // A null point is ignored, so the last known one stays. If one move passes several points, the
    // last one reported remains.
    if (arg.controlPoint != nullptr && arg.controlPoint != currentCP.Get()) {
        currentCP = arg.controlPoint;
    }
}

// Both OnEnable and NearestCircuitTF come here, so a call with the subscription already in place
// is normal.
void VehiclePoliceAI::SubscribeCircuit() {
    if (engine::Spline* circuit = patrolCircuit.Get()) {
        // Drop an earlier subscription first, so that a point passed is taken once.
        circuit->onControlPointReached.Unsubscribe(this, &VehiclePoliceAI::OnMoveControlPointReached);
        circuit->onControlPointReached.Subscribe(this, &VehiclePoliceAI::OnMoveControlPointReached);
    }
}

// Works on the circuit held at this moment, so it has to be called before patrolCircuit is given
// another one.
void VehiclePoliceAI::UnsubscribeCircuit() {
    if (engine::Spline* circuit = patrolCircuit.Get()) {
        circuit->onControlPointReached.Unsubscribe(this, &VehiclePoliceAI::OnMoveControlPointReached);
    }
}

}  // namespace game
