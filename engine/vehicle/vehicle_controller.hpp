#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/raycast_region.hpp"
#include "engine/vehicle/driving_aids.hpp"
#include "engine/vehicle/gearbox.hpp"
#include "engine/vehicle/ground_material_manager.hpp"
#include "engine/vehicle/tire_model.hpp"
#include "engine/vehicle/vehicle_setup.hpp"
#include "engine/vehicle/wheel.hpp"

#include <vector>

namespace engine {

class Rigidbody;

/// Drives a car: ray-cast wheels with spring-damper suspension and a slip-based tyre model
/// (TireModel) acting on the Rigidbody of the same object, once per fixed step.
///
/// Each FixedUpdate casts every wheel's suspension ray (ignoring triggers and the car's own
/// body), applies suspension, anti-roll and tyre forces at the contacts, aerodynamic drag at
/// the centre of mass, and updates the outputs (`speed`, slip, steer angle, gear, rpm).
///
/// Setup values — the wheels, `maxDriveForce`, `maxSpeedForward`, `maxSpeedReverse`,
/// `maxBrakeForce`, `maxHandbrakeForce`, `maxSteerAngle`, `aerodynamicDrag`,
/// `rollingResistance` and ApplySetup as a whole — change only through their setters. Once the
/// controller has started, with `allowRuntimeSetupChanges` false, those setters log a warning
/// and keep the old value. Inputs, `tireFriction`, `antiRoll`, `forceCurveShape` and the aids
/// are handling values: always writable (the game tunes opponents with them while driving).
class VehicleController : public Behaviour {
public:
    /// A controller with the class B preset's setup.
    VehicleController();

    /// Steering, -1 (full left) .. 1 (full right).
    float steerInput = 0.0f;
    /// Throttle, -1..1; negative drives backwards.
    float throttleInput = 0.0f;
    /// Foot brake, 0..1.
    float brakeInput = 0.0f;
    /// Handbrake, 0..1 (locks the handbraked wheels at 1).
    float handbrakeInput = 0.0f;

    /// Tyre friction multiplier (μ on a standard surface), > 0.
    float tireFriction = 1.1f;
    /// Anti-roll bar strength, 0..1.
    float antiRoll = 0.3f;
    /// Shape of the drive force fade towards the top speed, 0..1 (see VehicleSetup).
    float forceCurveShape = 0.5f;

    /// The driving aids: switches and strengths.
    DrivingAids aids;

    /// When false, setup setters are refused once the controller has started.
    bool allowRuntimeSetupChanges = true;
    /// Ground surfaces for grip and tyre effects; empty = default surface, no effects.
    Ref<GroundMaterialManager> groundMaterialManager;
    /// Layers the suspension rays see (-1 = all).
    int wheelLayerMask = -1;
    /// The tyre model's constants.
    TireModel tireModel;

    /// Signed forward speed, m/s (negative when rolling backwards).
    [[nodiscard]] float speed() const noexcept { return speed_; }
    /// Current steer angle of the steered wheels, degrees (positive right).
    [[nodiscard]] float steerAngle() const noexcept { return steerAngle_; }
    /// Estimated engine speed, rpm.
    [[nodiscard]] float engineRpm() const noexcept { return gearbox_.engineRpm(); }
    /// Estimated gear: -1 reverse, 1..n forward.
    [[nodiscard]] int gear() const noexcept { return gearbox_.gear(); }
    /// The gearbox estimating gear and rpm (its shift points may be tuned).
    [[nodiscard]] Gearbox& gearbox() noexcept { return gearbox_; }
    /// The wheels with their setup and latest state.
    [[nodiscard]] const std::vector<Wheel>& wheels() const noexcept { return wheels_; }
    /// True when at least one wheel touched ground in the last step.
    [[nodiscard]] bool IsGrounded() const noexcept { return groundedWheels_ > 0; }

    /// Drive force at full throttle from standstill, newtons.
    [[nodiscard]] float maxDriveForce() const noexcept { return maxDriveForce_; }
    /// Top of the forward drive range, m/s.
    [[nodiscard]] float maxSpeedForward() const noexcept { return maxSpeedForward_; }
    /// Top of the reverse drive range, m/s.
    [[nodiscard]] float maxSpeedReverse() const noexcept { return maxSpeedReverse_; }
    /// Foot brake force at full brake, newtons.
    [[nodiscard]] float maxBrakeForce() const noexcept { return maxBrakeForce_; }
    /// Handbrake force per handbraked wheel, newtons.
    [[nodiscard]] float maxHandbrakeForce() const noexcept { return maxHandbrakeForce_; }
    /// Steer angle at full lock, degrees.
    [[nodiscard]] float maxSteerAngle() const noexcept { return maxSteerAngle_; }
    /// Aerodynamic drag, N per (m/s)².
    [[nodiscard]] float aerodynamicDrag() const noexcept { return aerodynamicDrag_; }
    /// Rolling resistance, N per N of load.
    [[nodiscard]] float rollingResistance() const noexcept { return rollingResistance_; }

    /// Replaces the wheels (setup); an empty list or a wheel with radius, spring or travel
    /// <= 0 is refused with an error. Returns true when applied.
    bool SetWheels(std::vector<Wheel> wheels);
    /// Sets the full-throttle drive force (setup), newtons (>= 0).
    bool SetMaxDriveForce(float newtons);
    /// Sets the forward top of the drive range (setup), m/s (> 0).
    bool SetMaxSpeedForward(float metresPerSecond);
    /// Sets the reverse top of the drive range (setup), m/s (> 0).
    bool SetMaxSpeedReverse(float metresPerSecond);
    /// Sets the full foot-brake force (setup), newtons (>= 0).
    bool SetMaxBrakeForce(float newtons);
    /// Sets the handbrake force per wheel (setup), newtons (>= 0).
    bool SetMaxHandbrakeForce(float newtons);
    /// Sets the steer angle at full lock (setup), degrees (0..80).
    bool SetMaxSteerAngle(float degrees);
    /// Sets the aerodynamic drag (setup), N per (m/s)² (>= 0).
    bool SetAerodynamicDrag(float coefficient);
    /// Sets the rolling resistance (setup), N per N (>= 0).
    bool SetRollingResistance(float coefficient);
    /// Copies a whole setup (setup values, handling values, and the rigid body's mass and
    /// centre of mass when there is one). Returns false, changing nothing, when refused.
    bool ApplySetup(const VehicleSetup& setup);

    /// Rights the car: lifts it by 1 m, keeps only its heading (yaw), stops all motion and
    /// clears the wheel states.
    void ResetUpright();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    // Per-step frame of the body, shared by the wheel passes.
    struct Frame;

    [[nodiscard]] bool SetupChangeAllowed(const char* field) const;
    void CopySetup(const VehicleSetup& setup);
    [[nodiscard]] Rigidbody* body() const;
    void CastWheel(Wheel& wheel, const Frame& frame, float& suspensionForce);
    void ApplyAntiRoll(std::vector<float>& suspensionForces) const;
    void SolveWheel(std::size_t index, const Frame& frame, float suspensionForce, float totalLoad);
    [[nodiscard]] float UpdateSteering(const Frame& frame) const;
    [[nodiscard]] float DriveForce(float treadSpeed) const;
    void UpdateOutputs(const Frame& frame);

    std::vector<Wheel> wheels_;
    // Tread-minus-ground speed of each wheel, m/s, carried between steps by the tyre model.
    std::vector<float> spin_;
    std::vector<float> suspensionForces_;
    // The resting colliders round the car, kept for its suspension rays.
    RaycastRegion wheelRegion_;
    Ref<Rigidbody> rigidbody_;
    Gearbox gearbox_;
    float maxDriveForce_ = 7000.0f;
    float maxSpeedForward_ = 55.0f;
    float maxSpeedReverse_ = 8.0f;
    float maxBrakeForce_ = 16000.0f;
    float maxHandbrakeForce_ = 6000.0f;
    float maxSteerAngle_ = 35.0f;
    float aerodynamicDrag_ = 0.4f;
    float rollingResistance_ = 0.012f;
    float speed_ = 0.0f;
    float steerAngle_ = 0.0f;
    // Distance between the front- and rear-most wheels, metres (for the steering limit).
    float wheelbase_ = 2.6f;
    int groundedWheels_ = 0;
    int driveWheels_ = 0;
    bool started_ = false;
};

}  // namespace engine
