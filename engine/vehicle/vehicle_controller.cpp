/*
 * Simulates a car as a rigid body carried by one downward ray per wheel. Each fixed step reads the
 * body's pose into a Frame, picks the steer angle, casts the wheels for their spring forces,
 * shifts load within axle pairs, sums it, then solves the tyres and pushes their forces into the
 * body. The sum must be complete before the first tyre is solved, as it sets each wheel's share of
 * mass and foot brake. Steering works with the forward speed stored at the end of the previous
 * step. Setup values go through setters that check the range first and the run-time lock second.
 */
#include "engine/vehicle/vehicle_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/rigidbody.hpp"

#include <cmath>
#include <utility>

namespace engine {

namespace {

// Bump stop stiffness as a multiple of the spring, for compression past the travel.
constexpr float kBumpStopScale = 8.0f;
// Standard gravity for the steering limit's grip estimate, m/s².
constexpr float kGravity = 9.81f;
// Below this speed the steering assist and limit stay out of the way, m/s.
constexpr float kAidMinSpeed = 3.0f;
// Body slip angle the steering assist tolerates before counter-steering, degrees.
constexpr float kAssistDeadband = 3.0f;
// Highest steer angle accepted by the setup, degrees.
constexpr float kMaxSteerLimit = 80.0f;

bool Finite(float value) {
    return std::isfinite(value);
}

// Sign-safe unit vector; zero stays zero.
Vector3 Unit(Vector3 v) {
    const float length = v.Magnitude();
    return length > 1e-6f ? v / length : Vector3::zero;
}

}  // namespace

// Body state read once at the start of a fixed step, so that all wheels work from the same pose,
// mass and axes. `up` and `forward` are the car's own axes in world space.
struct VehicleController::Frame {
    Rigidbody* body = nullptr;
    Vector3 position;
    Quaternion rotation;
    Vector3 up;
    Vector3 forward;
    float mass = 1.0f;
    float dt = 0.02f;
};

// CopySetup fills only this component's fields, so the constructor needs no Rigidbody; mass and
// centre of mass are set by ApplySetup.
VehicleController::VehicleController() {
    CopySetup(VehicleSetup::ClassB());
}

Rigidbody* VehicleController::body() const {
    return rigidbody_.Get();
}

// Passes everything until Start has run, afterwards only with allowRuntimeSetupChanges on. Setters
// ask this after their range check, so a bad value logs an error and a refused good one logs a
// warning, not both.
bool VehicleController::SetupChangeAllowed(const char* field) const {
    if (!started_ || allowRuntimeSetupChanges) {
        return true;
    }
    LogWarn("VehicleController on '{}': run-time setup changes are off, {} keeps its value",
            gameObject() != nullptr ? gameObject()->name : std::string("?"), field);
    return false;
}

bool VehicleController::SetWheels(std::vector<Wheel> wheels) {
    if (wheels.empty()) {
        LogError("VehicleController: a vehicle needs at least one wheel");
        return false;
    }
    for (const Wheel& wheel : wheels) {
        // The comparisons are negated so that NaN is rejected too: NaN > 0 is false, and its
        // negation lands in the error branch.
        if (!(wheel.radius > 0.0f) || !(wheel.spring > 0.0f) || !(wheel.suspensionDistance > 0.0f) ||
            !(wheel.damper >= 0.0f)) {
            LogError("VehicleController: wheel '{}' needs radius, spring and travel > 0 and damper >= 0",
                     wheel.name);
            return false;
        }
    }
    if (!SetupChangeAllowed("wheels")) {
        return false;
    }
    wheels_ = std::move(wheels);
    // spin_ and suspensionForces_ run parallel to wheels_: index i means the same wheel in all
    // three, and the step functions index them without a check. Any change of the wheel list has
    // to resize them as well.
    spin_.assign(wheels_.size(), 0.0f);
    suspensionForces_.assign(wheels_.size(), 0.0f);
    float front = wheels_.front().position.z;
    float rear = front;
    driveWheels_ = 0;
    for (const Wheel& wheel : wheels_) {
        front = Mathf::Max(front, wheel.position.z);
        rear = Mathf::Min(rear, wheel.position.z);
        driveWheels_ += wheel.drive ? 1 : 0;
    }
    // Distance between the foremost and rearmost wheel: z = 1.3 and -1.3 give 2.6 m. The 0.5 floor
    // covers a single wheel or a single axle, where a zero would wipe out the speed-dependent part
    // of the steering limit.
    wheelbase_ = Mathf::Max(front - rear, 0.5f);
    return true;
}

namespace {

// Shared validation of the scalar setup setters: finite and not below `minimum`.
bool ValidSetupValue(const char* field, float value, float minimum, bool strict) {
    // The finite test has to stay, because NaN fails both comparisons and would be accepted.
    // `strict` also refuses the minimum itself: a top speed of 0 is rejected since DriveForce
    // divides by it, while a brake force of 0 is fine.
    if (!Finite(value) || value < minimum || (strict && value == minimum)) {
        LogError("VehicleController: {} = {} is out of range (must be {} {})", field, value,
                 strict ? ">" : ">=", minimum);
        return false;
    }
    return true;
}

}  // namespace

bool VehicleController::SetMaxDriveForce(float newtons) {
    if (!ValidSetupValue("maxDriveForce", newtons, 0.0f, false) || !SetupChangeAllowed("maxDriveForce")) {
        return false;
    }
    maxDriveForce_ = newtons;
    return true;
}

bool VehicleController::SetMaxSpeedForward(float metresPerSecond) {
    if (!ValidSetupValue("maxSpeedForward", metresPerSecond, 0.0f, true) ||
        !SetupChangeAllowed("maxSpeedForward")) {
        return false;
    }
    maxSpeedForward_ = metresPerSecond;
    return true;
}

bool VehicleController::SetMaxSpeedReverse(float metresPerSecond) {
    if (!ValidSetupValue("maxSpeedReverse", metresPerSecond, 0.0f, true) ||
        !SetupChangeAllowed("maxSpeedReverse")) {
        return false;
    }
    maxSpeedReverse_ = metresPerSecond;
    return true;
}

bool VehicleController::SetMaxBrakeForce(float newtons) {
    if (!ValidSetupValue("maxBrakeForce", newtons, 0.0f, false) || !SetupChangeAllowed("maxBrakeForce")) {
        return false;
    }
    maxBrakeForce_ = newtons;
    return true;
}

bool VehicleController::SetMaxHandbrakeForce(float newtons) {
    if (!ValidSetupValue("maxHandbrakeForce", newtons, 0.0f, false) ||
        !SetupChangeAllowed("maxHandbrakeForce")) {
        return false;
    }
    maxHandbrakeForce_ = newtons;
    return true;
}

bool VehicleController::SetMaxSteerAngle(float degrees) {
    if (!ValidSetupValue("maxSteerAngle", degrees, 0.0f, false) || !SetupChangeAllowed("maxSteerAngle")) {
        return false;
    }
    // Too large an angle is capped rather than refused: 95 is stored as 80 and the call still
    // returns true.
    maxSteerAngle_ = Mathf::Min(degrees, kMaxSteerLimit);
    return true;
}

bool VehicleController::SetAerodynamicDrag(float coefficient) {
    if (!ValidSetupValue("aerodynamicDrag", coefficient, 0.0f, false) ||
        !SetupChangeAllowed("aerodynamicDrag")) {
        return false;
    }
    aerodynamicDrag_ = coefficient;
    return true;
}

bool VehicleController::SetRollingResistance(float coefficient) {
    if (!ValidSetupValue("rollingResistance", coefficient, 0.0f, false) ||
        !SetupChangeAllowed("rollingResistance")) {
        return false;
    }
    rollingResistance_ = coefficient;
    return true;
}

void VehicleController::CopySetup(const VehicleSetup& setup) {
    const bool allowed = allowRuntimeSetupChanges;
    // Lifts the run-time lock for the setters below; the caller's setting is put back after the
    // last of them. ApplySetup has already asked for permission by then.
    allowRuntimeSetupChanges = true;
    // SetWheels refuses an empty list, so a setup without wheels gets a four-wheel layout instead.
    SetWheels(setup.wheels.empty()
                  ? VehicleSetup::FourWheels(2.6f, 1.55f, 0.33f, false, true, 35000.0f, 3500.0f, 0.2f)
                  : setup.wheels);
    SetMaxDriveForce(setup.maxDriveForce);
    SetMaxSpeedForward(setup.maxSpeedForward);
    SetMaxSpeedReverse(setup.maxSpeedReverse);
    SetMaxBrakeForce(setup.maxBrakeForce);
    SetMaxHandbrakeForce(setup.maxHandbrakeForce);
    SetMaxSteerAngle(setup.maxSteerAngle);
    SetAerodynamicDrag(setup.aerodynamicDrag);
    SetRollingResistance(setup.rollingResistance);
    allowRuntimeSetupChanges = allowed;
    // Stored unchecked; the limits are applied at the point of use, in UpdateSteering, SolveWheel,
    // ApplyAntiRoll and DriveForce.
    tireFriction = setup.tireFriction;
    antiRoll = setup.antiRoll;
    forceCurveShape = setup.forceCurveShape;
}

bool VehicleController::ApplySetup(const VehicleSetup& setup) {
    if (!SetupChangeAllowed("the setup")) {
        return false;
    }
    CopySetup(setup);
    // Looks the body up afresh instead of using rigidbody_, so a setup can be applied before Awake
    // has cached it.
    Rigidbody* rb = gameObject() != nullptr ? GetComponent<Rigidbody>() : nullptr;
    if (rb != nullptr) {
        rb->SetMass(setup.mass);
        rb->SetCenterOfMass(setup.centerOfMass);
    }
    return true;
}

void VehicleController::Awake() {
    rigidbody_ = GetComponent<Rigidbody>();
    if (!rigidbody_) {
        LogError("VehicleController on '{}' needs a Rigidbody on the same object; it will not drive",
                 gameObject()->name);
    }
}

void VehicleController::Start() {
    started_ = true;
}

void VehicleController::ResetUpright() {
    Rigidbody* rb = body();
    // Only the heading survives the reset: yaw comes from the forward axis flattened to x and z,
    // so (0, 0, 1) gives 0° and (1, 0, 0) gives 90°, while pitch and roll are dropped.
    const Vector3 forward = (rb != nullptr ? rb->rotation() : transform()->Rotation()) * Vector3::forward;
    const float yaw = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
    const Quaternion upright = Quaternion::Euler(0.0f, Finite(yaw) ? yaw : 0.0f, 0.0f);
    const Vector3 lifted = (rb != nullptr ? rb->position() : transform()->Position()) + Vector3::up;
    if (rb != nullptr) {
        rb->SetPosition(lifted);
        rb->SetRotation(upright);
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
    }
    // The transform gets the same pose as the body, so neither is left with the old one; without a
    // body this is the only move.
    transform()->SetPositionAndRotation(lifted, upright);
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& wheel = wheels_[i];
        wheel.grounded = false;
        wheel.groundCollider.Reset();
        wheel.compression = 0.0f;
        wheel.load = 0.0f;
        wheel.angularVelocity = 0.0f;
        wheel.slip = Vector2::zero;
        wheel.sliding = false;
        wheel.locked = false;
        // Spin is carried from step to step, so a leftover value would have the wheels still
        // turning after the reset.
        spin_[i] = 0.0f;
    }
    speed_ = 0.0f;
    gearbox_.Reset();
}

void VehicleController::CastWheel(Wheel& wheel, const Frame& frame, float& suspensionForce) {
    const Vector3 origin = frame.position + frame.rotation * wheel.position;
    const Vector3 down = -frame.up;
    // The ray covers full travel plus the radius. With travel 0.2 and radius 0.33 it is 0.53 long:
    // a hit at 0.40 leaves a squeeze of 0.13, all of it compression. A hit at 0.30 gives 0.23,
    // split into 0.2 compression and 0.03 bump, and the bump counts eightfold against the spring.
    const float length = wheel.suspensionDistance + wheel.radius;
    RaycastHit hit;
    // The ray may start inside the car's own body: it sees past it to the ground.
    const bool grounded = Physics::RaycastIgnoring(origin, down, frame.body, hit, length, wheelLayerMask,
                                                   QueryTriggerInteraction::Ignore, &wheelRegion_);
    wheel.grounded = grounded;
    suspensionForce = 0.0f;
    if (!grounded) {
        // contactPoint and contactNormal keep their last values in the air, so read them only
        // while `grounded` is true.
        wheel.groundCollider.Reset();
        wheel.compression = 0.0f;
        return;
    }
    wheel.contactPoint = hit.point;
    wheel.contactNormal = hit.normal;
    wheel.groundCollider = hit.collider;
    const float squeeze = length - hit.distance;
    wheel.compression = Mathf::Clamp(squeeze, 0.0f, wheel.suspensionDistance);
    const float bump = Mathf::Max(squeeze - wheel.suspensionDistance, 0.0f);

    Vector3 relative = frame.body->GetPointVelocity(origin);
    // Subtracting the motion of the ground body makes the damper react to the closing speed, so a
    // platform rising under the car compresses the springs properly.
    if (Rigidbody* ground = hit.rigidbody()) {
        relative -= ground->GetPointVelocity(hit.point);
    }
    // Positive while the mount moves towards the ground, so the damper adds to the spring in
    // compression and takes away in rebound.
    const float compressionSpeed = -Vector3::Dot(relative, frame.up);
    const float force =
        wheel.spring * (wheel.compression + kBumpStopScale * bump) + wheel.damper * compressionSpeed;
    // The ground can push but not pull: in a fast rebound the damper term may outweigh the spring,
    // and the sum stops at zero.
    suspensionForce = Mathf::Max(force, 0.0f);
}

void VehicleController::ApplyAntiRoll(std::vector<float>& suspensionForces) const {
    const float strength = Mathf::Clamp01(antiRoll);
    if (strength <= 0.0f) {
        return;
    }
    // Axle pairs are consecutive wheels: (0, 1), (2, 3)...
    for (std::size_t i = 0; i + 1 < wheels_.size(); i += 2) {
        const Wheel& left = wheels_[i];
        const Wheel& right = wheels_[i + 1];
        // Load moves to the more compressed side. With springs of 35000, antiRoll 0.5 and
        // compressions of 0.10 and 0.06, stiffness is 17500 and the transfer 700 N: left gains it,
        // right loses it. An airborne wheel counts as compression 0 and gets no force itself. With
        // an odd wheel count the last wheel is left out.
        const float stiffness = strength * 0.5f * (left.spring + right.spring);
        const float transfer = (left.compression - right.compression) * stiffness;
        if (left.grounded) {
            suspensionForces[i] = Mathf::Max(suspensionForces[i] + transfer, 0.0f);
        }
        if (right.grounded) {
            suspensionForces[i + 1] = Mathf::Max(suspensionForces[i + 1] - transfer, 0.0f);
        }
    }
}

// Returns the force for the whole car; SolveWheel divides it among the driven wheels. It depends
// on tread speed, so a spinning wheel runs out of force as its tread nears top speed.
float VehicleController::DriveForce(float treadSpeed) const {
    const float throttle = Mathf::Clamp(Finite(throttleInput) ? throttleInput : 0.0f, -1.0f, 1.0f);
    if (throttle == 0.0f || maxDriveForce_ <= 0.0f) {
        return 0.0f;
    }
    const float top = throttle > 0.0f ? maxSpeedForward_ : maxSpeedReverse_;
    // Speed against the throttle counts as 0, so reverse throttle while still rolling forwards
    // gets the full force.
    const float along = throttle > 0.0f ? treadSpeed : -treadSpeed;
    const float x = Mathf::Max(along, 0.0f) / top;
    if (x >= 1.0f) {
        return 0.0f;
    }
    // Force fades as 1 - x^p: p = 1 (shape 0) fades linearly, large p keeps full force to the top.
    const float shape = Mathf::Clamp(Finite(forceCurveShape) ? forceCurveShape : 0.5f, 0.0f, 0.99999f);
    // Shape 0.5 gives the exponent 2, so at half the top speed 1 - 0.25 = 0.75 of the force is
    // left. The cap just under 1 keeps the divisor above zero.
    const float fade = 1.0f - std::pow(x, 1.0f / (1.0f - shape));
    return maxDriveForce_ * throttle * fade;
}

float VehicleController::UpdateSteering(const Frame& frame) const {
    const float input = Mathf::Clamp(Finite(steerInput) ? steerInput : 0.0f, -1.0f, 1.0f);
    const float absSpeed = std::fabs(speed_);
    float limit = maxSteerAngle_;
    if (aids.steeringLimit && absSpeed > kAidMinSpeed) {
        // The angle that already asks the front tyres for all their grip, plus their peak slip.
        const float grip = Mathf::Max(tireFriction, 0.1f) * kGravity;
        // Comes from v² / r = grip with r = wheelbase / tan(angle). With a wheelbase of 2.6,
        // friction 1 and 20 m/s, atan(2.6 × 9.81 / 400) is about 3.6°, and a peak slip of 8°
        // brings it to 11.6°. The strength then blends between full lock and this angle.
        const float useful =
            std::atan(wheelbase_ * grip / (absSpeed * absSpeed)) * Mathf::Rad2Deg + tireModel.peakSlipAngle;
        limit = Mathf::Lerp(maxSteerAngle_, Mathf::Min(useful, maxSteerAngle_), aids.steeringLimitRatio);
    }
    float angle = input * limit;
    // Tests the signed speed, unlike the limit above: in reverse the velocity points away from the
    // heading, and the slide angle would be near 180°.
    if (aids.steeringAssist && speed_ > kAidMinSpeed && frame.body != nullptr) {
        const Vector3 velocity = Vector3::ProjectOnPlane(frame.body->velocity(), frame.up);
        const Vector3 heading = Vector3::ProjectOnPlane(frame.forward, frame.up);
        const float slide = Vector3::SignedAngle(heading, velocity, frame.up);
        const float excess = Mathf::Max(std::fabs(slide) - kAssistDeadband, 0.0f);
        // Turns the wheels towards the direction of travel by the slide beyond the deadband: 13°
        // of slide leaves 10°, and strength 0.5 adds 5°. This may go past the speed limit on
        // steering, but the final clamp holds it within maxSteerAngle_.
        angle += std::copysign(excess, slide) * Mathf::Clamp01(aids.steeringAssistRatio);
    }
    return Mathf::Clamp(angle, -maxSteerAngle_, maxSteerAngle_);
}

void VehicleController::SolveWheel(std::size_t index, const Frame& frame, float suspensionForce,
                                   float totalLoad) {
    Wheel& wheel = wheels_[index];
    float& spin = spin_[index];
    wheel.steerAngle = wheel.steer ? steerAngle_ : 0.0f;
    wheel.load = wheel.grounded ? suspensionForce : 0.0f;
    wheel.sliding = false;
    wheel.locked = false;
    // Leaving here when there is no load also keeps the division by totalLoad below away from
    // zero. The default Contact has load 0, which the tyre model takes as being in the air.
    if (!wheel.grounded || suspensionForce <= 0.0f || totalLoad <= 0.0f) {
        TireModel::Result idle = tireModel.Solve(TireModel::Contact{}, TireModel::Demand{}, spin);
        wheel.slip = idle.slip;
        wheel.angularVelocity = spin / wheel.radius;
        return;
    }
    const Vector3 normal = wheel.contactNormal;
    const Vector3 heading = Quaternion::AngleAxis(wheel.steerAngle, frame.up) * frame.forward;
    // Laying the heading into the contact plane keeps tyre forces along the surface on slopes.
    // Normal × rolling then points to the wheel's right, as Contact::sideSpeed expects.
    const Vector3 rolling = Unit(Vector3::ProjectOnPlane(heading, normal));
    const Vector3 side = Vector3::Cross(normal, rolling);
    Vector3 velocity = frame.body->GetPointVelocity(wheel.contactPoint);
    const Collider* groundCollider = wheel.groundCollider.Get();
    if (const Rigidbody* ground = groundCollider != nullptr ? groundCollider->attachedRigidbody() : nullptr) {
        // Slip is measured against the ground's own motion, so a car standing on a moving platform
        // isn't treated as sliding.
        velocity -= ground->GetPointVelocity(wheel.contactPoint);
    }

    const GroundMaterialManager* surfaces = groundMaterialManager.Get();
    const GroundMaterial* surface =
        surfaces != nullptr ? &surfaces->GetGroundMaterial(groundCollider) : nullptr;
    // A wheel carrying 4000 of 12000 N answers for a third of the car's mass and of the foot
    // brake.
    const float loadShare = suspensionForce / totalLoad;
    TireModel::Contact contact;
    contact.load = suspensionForce;
    contact.friction = Mathf::Max(tireFriction, 0.0f) * (surface != nullptr ? surface->grip : 1.0f);
    contact.forwardSpeed = Vector3::Dot(velocity, rolling);
    contact.sideSpeed = Vector3::Dot(velocity, side);
    contact.massShare = frame.mass * loadShare;
    contact.dt = frame.dt;

    const float handbrake = wheel.handbrake ? Mathf::Clamp01(handbrakeInput) : 0.0f;
    TireModel::Demand demand;
    if (wheel.drive && driveWheels_ > 0) {
        // Divides by all driven wheels, airborne ones included, so the share of a lifted wheel is
        // lost rather than passed to the others.
        demand.driveForce = DriveForce(contact.forwardSpeed + spin) / static_cast<float>(driveWheels_);
    }
    // The foot brake is split by load, whereas the handbrake applies its full maximum at each
    // wheel that has one.
    demand.brakeForce = (wheel.brake ? Mathf::Clamp01(brakeInput) * maxBrakeForce_ * loadShare : 0.0f) +
                        handbrake * maxHandbrakeForce_;
    demand.resistanceForce =
        (rollingResistance_ + (surface != nullptr ? surface->rollingResistance : 0.0f)) * suspensionForce;
    // Anti-lock is off while this wheel's handbrake is pulled, so that the handbrake can lock it.
    demand.antiLock = aids.brakeAssist && handbrake <= 0.0f ? Mathf::Clamp01(aids.brakeAssistRatio) : 0.0f;
    demand.tractionControl = aids.tractionControl ? Mathf::Clamp01(aids.tractionControlRatio) : 0.0f;

    const TireModel::Result result = tireModel.Solve(contact, demand, spin);
    wheel.slip = result.slip;
    wheel.sliding = result.sliding;
    wheel.locked = result.locked;
    wheel.angularVelocity = result.locked ? 0.0f : (contact.forwardSpeed + spin) / wheel.radius;

    // Suspension and tyre forces act together at the contact patch.
    const Vector3 grip = rolling * result.forwardForce + side * result.sideForce;
    frame.body->AddForceAtPosition(normal * suspensionForce + grip, wheel.contactPoint);
}

void VehicleController::UpdateOutputs(const Frame& frame) {
    speed_ = Vector3::Dot(frame.body->velocity(), frame.forward);
    float tread = 0.0f;
    int driven = 0;
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& wheel = wheels_[i];
        // Wrapped to 0..360 so the angle keeps its precision however far the car drives.
        wheel.rotationAngle =
            Mathf::Repeat(wheel.rotationAngle + wheel.angularVelocity * frame.dt * Mathf::Rad2Deg, 360.0f);
        if (wheel.drive) {
            tread += wheel.angularVelocity * wheel.radius;
            ++driven;
        }
    }
    // Without driven wheels the gearbox follows the car's forward speed instead.
    tread = driven > 0 ? tread / static_cast<float>(driven) : speed_;
    gearbox_.Update(tread, throttleInput, maxSpeedForward_, maxSpeedReverse_);
}

void VehicleController::FixedUpdate() {
    Rigidbody* rb = body();
    if (rb == nullptr || rb->isKinematic() || wheels_.empty()) {
        speed_ = 0.0f;
        return;
    }
    Frame frame;
    frame.body = rb;
    frame.position = rb->position();
    frame.rotation = rb->rotation();
    frame.up = frame.rotation * Vector3::up;
    frame.forward = frame.rotation * Vector3::forward;
    frame.mass = rb->mass();
    frame.dt = Time::fixedDeltaTime;
    if (throttleInput != 0.0f || brakeInput != 0.0f || handbrakeInput != 0.0f || steerInput != 0.0f) {
        // Any input wakes the body, so a car that fell asleep at rest answers its controls.
        rb->WakeUp();
    }

    steerAngle_ = UpdateSteering(frame);
    float totalLoad = 0.0f;
    groundedWheels_ = 0;
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        CastWheel(wheels_[i], frame, suspensionForces_[i]);
    }
    // Compares both wheels of a pair, so it has to wait until all rays of this step are cast, and
    // it must come before the load is summed.
    ApplyAntiRoll(suspensionForces_);
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        if (wheels_[i].grounded) {
            totalLoad += suspensionForces_[i];
            ++groundedWheels_;
        }
    }
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        SolveWheel(i, frame, suspensionForces_[i], totalLoad);
    }
    const Vector3 velocity = rb->velocity();
    const float drag = aerodynamicDrag_ * velocity.Magnitude();
    if (drag > 0.0f) {
        // Drag grows with the square of speed: the coefficient is multiplied by speed once above
        // and by the velocity here, so 0.4 at 30 m/s gives 360 N against the motion.
        rb->AddForce(velocity * -drag);
    }
    UpdateOutputs(frame);
}

}  // namespace engine
