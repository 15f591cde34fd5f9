/*
 * Solves one tyre per call, sideways before forwards: the slip angle sets the side force, and what
 * the friction circle has left limits brake and drive. A brake beyond that remainder at speed
 * hands over to SolveLocked; otherwise drive and retarding forces are netted and both axes scaled
 * back into the circle. `spin` is the one value carried between steps and belongs to the caller,
 * so each wheel needs its own.
 */
#include "engine/vehicle/tire_model.hpp"

#include "engine/math/mathf.hpp"

#include <cmath>

namespace engine {

namespace {

// Below this contact speed a braked wheel just holds the car: there is nothing to lock against.
constexpr float kLockMinSpeed = 0.5f;

}  // namespace

// Rises as a parabola that is flat at the peak, x = 1, then falls linearly until x = 3; with
// slidingFriction 0.8, x = 2 gives 0.9.
float TireModel::LateralShape(float x) const {
    if (x <= 1.0f) {
        return x * (2.0f - x);
    }
    return 1.0f - (1.0f - slidingFriction) * Mathf::Clamp01((x - 1.0f) * 0.5f);
}

TireModel::Result TireModel::SolveLocked(const Contact& contact, float maxForce) const {
    Result result;
    result.locked = true;
    result.sliding = true;
    result.slip = Vector2(contact.sideSpeed, -contact.forwardSpeed);
    const float speed = std::hypot(contact.forwardSpeed, contact.sideSpeed);
    if (speed < 1e-4f) {
        return result;
    }
    const float stopFactor = contact.massShare / contact.dt;
    const float force = maxForce * slidingFriction;
    const float forward = force * std::fabs(contact.forwardSpeed) / speed;
    const float side = force * std::fabs(contact.sideSpeed) / speed;
    result.forwardForce = -std::copysign(Mathf::Min(forward, std::fabs(contact.forwardSpeed) * stopFactor),
                                         contact.forwardSpeed);
    result.sideForce =
        -std::copysign(Mathf::Min(side, std::fabs(contact.sideSpeed) * stopFactor), contact.sideSpeed);
    return result;
}

TireModel::Result TireModel::Solve(const Contact& contact, const Demand& demand, float& spin) const {
    Result result;
    if (contact.load <= 0.0f || contact.dt <= 0.0f || contact.massShare <= 0.0f) {
        // A wheel in the air keeps its tread speed, slowly losing it to bearing friction.
        spin *= 0.95f;
        result.slip = Vector2(0.0f, spin);
        return result;
    }
    const float maxForce = Mathf::Max(contact.friction, 0.0f) * contact.load;
    // Force that cancels 1 m/s within the step: 300 kg over 0.02 s gives 15000 N.
    const float stopFactor = contact.massShare / contact.dt;
    const float vf = contact.forwardSpeed;
    const float vs = contact.sideSpeed;

    const float reference = Mathf::Max(std::fabs(vf), minSlipSpeed);
    const float slipAngle = std::atan(std::fabs(vs) / reference) * Mathf::Rad2Deg;
    float side = maxForce * LateralShape(slipAngle / Mathf::Max(peakSlipAngle, 1e-3f));
    side = -std::copysign(Mathf::Min(side, std::fabs(vs) * stopFactor), vs);
    const float available = std::sqrt(Mathf::Max(maxForce * maxForce - side * side, 0.0f));

    float brake = Mathf::Max(demand.brakeForce, 0.0f);
    // Partial anti-lock can still lock: brake 6000 with 4000 available and antiLock 0.5 leaves
    // 5000.
    brake = Mathf::Lerp(brake, Mathf::Min(brake, available), demand.antiLock);
    if (brake > available && std::fabs(vf) > kLockMinSpeed) {
        // A locked tread stands still, so tread minus ground speed is -vf.
        spin = -vf;
        return SolveLocked(contact, maxForce);
    }

    // The brakes and rolling resistance push towards standstill, holding against the drive too.
    const float retardLimit = brake + Mathf::Max(demand.resistanceForce, 0.0f);
    float drive = demand.driveForce;
    const float grippable = std::copysign(Mathf::Min(std::fabs(drive), available), drive);
    drive = Mathf::Lerp(drive, grippable, demand.tractionControl);
    // Aims for the force that ends the step at rest: at vf = 0, drive 500 and limit 800 give -500,
    // so the car holds.
    const float retard = Mathf::Clamp(-(drive + vf * stopFactor), -retardLimit, retardLimit);
    const float wanted = drive + retard;

    float forward = wanted;
    const float total = std::hypot(wanted, side);
    if (total > maxForce && total > 0.0f) {
        const float spinning = Mathf::Clamp01(std::fabs(spin) / (2.0f * minSlipSpeed));
        // Grip drops to the sliding level gradually, fully at |spin| = 3 m/s by default.
        const float scale = maxForce / total * Mathf::Lerp(1.0f, slidingFriction, spinning);
        forward = wanted * scale;
        side *= scale;
        result.sliding = true;
    }
    const float surplus = std::fabs(wanted) - std::fabs(forward);
    if (surplus > 1e-3f && std::fabs(drive) > std::fabs(retard)) {
        spin += std::copysign(surplus * spinResponse * contact.dt, drive);
    } else {
        // The 5% term lets spin decay even when no grip is spare.
        const float spare = Mathf::Max(available - std::fabs(forward), 0.0f) + 0.05f * maxForce;
        spin = Mathf::MoveTowards(spin, 0.0f, spare * spinResponse * contact.dt);
    }
    result.forwardForce = forward;
    result.sideForce = side;
    result.slip = Vector2(vs, spin);
    return result;
}

}  // namespace engine
