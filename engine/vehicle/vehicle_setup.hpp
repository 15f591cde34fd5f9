#pragma once

#include "engine/math/vector3.hpp"
#include "engine/vehicle/wheel.hpp"

#include <vector>

namespace engine {

/// A complete, tuned vehicle as data: body mass and balance, wheels and suspension, engine,
/// brakes, steering and handling. `VehicleController::ApplySetup` copies it into a car.
///
/// The presets are road cars of the three catalogue classes on a body whose origin sits at
/// the wheel attachment height (about 0.45 m above the ground at rest): ClassA is a fast
/// rear-driven sports car, ClassC a modest front-driven hatchback.
struct VehicleSetup {
    /// Body mass, kg (> 0).
    float mass = 1300.0f;
    /// Centre of mass in the body's local frame, metres.
    Vector3 centerOfMass{0.0f, -0.1f, 0.0f};
    /// Wheels, in axle pairs: front left, front right, rear left, rear right.
    std::vector<Wheel> wheels;
    /// Drive force at full throttle from standstill, newtons, split over the driven wheels.
    float maxDriveForce = 7000.0f;
    /// Speed at which the drive force has faded to zero, m/s.
    float maxSpeedForward = 55.0f;
    /// Same for reverse, m/s.
    float maxSpeedReverse = 8.0f;
    /// Shape of the drive force fade (0..1): 0 fades linearly from standstill, values near 1
    /// keep full force almost to maxSpeedForward.
    float forceCurveShape = 0.5f;
    /// Foot brake force at full brake, newtons, shared by the braked wheels by their load.
    float maxBrakeForce = 16000.0f;
    /// Handbrake force per handbraked wheel at full handbrake, newtons.
    float maxHandbrakeForce = 6000.0f;
    /// Steer angle of the steered wheels at full lock, degrees.
    float maxSteerAngle = 35.0f;
    /// Tyre friction multiplier (μ on a standard surface), > 0.
    float tireFriction = 1.1f;
    /// Anti-roll bar strength, 0..1 (1 = bar as stiff as the axle's springs).
    float antiRoll = 0.3f;
    /// Aerodynamic drag, N per (m/s)².
    float aerodynamicDrag = 0.4f;
    /// Rolling resistance, newtons per newton of tyre load.
    float rollingResistance = 0.012f;

    /// A fast rear-driven class A car (0-100 km/h in about 5 s, about 230 km/h top).
    static VehicleSetup ClassA();
    /// A middle class B car.
    static VehicleSetup ClassB();
    /// A modest front-driven class C car (0-100 km/h in about 10 s, about 150 km/h top).
    static VehicleSetup ClassC();
    /// Four wheels at (±track/2, 0, ±wheelbase/2), front steered and the chosen axles driven,
    /// rear handbraked, with the given tyre and suspension values.
    static std::vector<Wheel> FourWheels(float wheelbase, float track, float radius, bool frontDrive,
                                         bool rearDrive, float spring, float damper, float travel);
};

}  // namespace engine
