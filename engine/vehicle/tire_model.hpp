#pragma once

#include "engine/math/vector2.hpp"

namespace engine {

/// The slip-based tyre model of VehicleController: turns one tyre's contact state and the
/// driver's demands into forward and sideways ground forces for one fixed step.
///
/// Sideways force grows with the slip angle up to a peak at `peakSlipAngle` and falls to
/// `slidingFriction` of the peak beyond it. Forward force is what the drive and brakes ask,
/// until the friction circle (μ · load, sideways and forward combined) is full: then both
/// shrink together, and the surplus drive spins the wheel up (tread speed above ground speed)
/// while surplus brake locks it. A locked tyre slides against its whole contact velocity with
/// the sliding friction, so it neither steers nor holds the car sideways. Every force is also
/// capped at what would stop its share of the car's mass within the step, which keeps the
/// explicit 0.02 s step stable at walking pace and makes a stopped car stay put.
class TireModel {
public:
    /// One tyre's situation for a step. Speeds are of the contact point relative to the ground.
    struct Contact {
        /// Normal load, newtons (<= 0: in the air, no force).
        float load = 0.0f;
        /// Friction coefficient μ (tireFriction × surface grip).
        float friction = 1.0f;
        /// Contact velocity along the wheel's rolling direction, m/s.
        float forwardSpeed = 0.0f;
        /// Contact velocity along the wheel's right, m/s.
        float sideSpeed = 0.0f;
        /// Share of the vehicle mass this tyre holds, kg (> 0).
        float massShare = 1.0f;
        /// Step length, seconds (> 0).
        float dt = 0.02f;
    };

    /// What the driver and the car ask of the tyre this step.
    struct Demand {
        /// Drive force along the rolling direction, newtons (signed).
        float driveForce = 0.0f;
        /// Brake force magnitude, newtons (>= 0), opposing the rolling speed.
        float brakeForce = 0.0f;
        /// Rolling-resistance force magnitude, newtons (>= 0); never locks the wheel.
        float resistanceForce = 0.0f;
        /// ABS strength 0..1: 1 trims the brake force to what the tyre can take, so it never locks.
        float antiLock = 0.0f;
        /// Traction-control strength 0..1: 1 trims the drive force to what the tyre can take,
        /// so the wheel does not spin up.
        float tractionControl = 0.0f;
    };

    /// The forces and slip for the step.
    struct Result {
        /// Ground force on the car along the rolling direction, newtons.
        float forwardForce = 0.0f;
        /// Ground force on the car along the wheel's right, newtons.
        float sideForce = 0.0f;
        /// Contact slip, m/s (x = sideways, y = tread minus ground speed).
        Vector2 slip;
        /// True when the friction limit was reached.
        bool sliding = false;
        /// True when the brakes locked the wheel.
        bool locked = false;
    };

    /// Slip angle of the peak sideways force, degrees (> 0).
    float peakSlipAngle = 8.0f;
    /// Friction left while sliding, as a fraction of the peak (0..1).
    float slidingFriction = 0.8f;
    /// How fast surplus drive spins the wheel up (and spare grip slows it), m/s² per newton.
    float spinResponse = 0.02f;
    /// Speed below which slip angles are measured against this floor, m/s (> 0).
    float minSlipSpeed = 1.5f;

    /// Solves one tyre; `spin` is the wheel's tread-minus-ground speed (m/s) carried between
    /// steps, updated in place.
    [[nodiscard]] Result Solve(const Contact& contact, const Demand& demand, float& spin) const;

    /// Normalised sideways force (0..1) at a slip angle of `x` times the peak angle (x >= 0).
    [[nodiscard]] float LateralShape(float x) const;

private:
    [[nodiscard]] Result SolveLocked(const Contact& contact, float maxForce) const;
};

}  // namespace engine
