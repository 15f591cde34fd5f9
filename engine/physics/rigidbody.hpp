#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class PhysicsWorld;

/// How AddForce and friends interpret their vector.
/// Force: newtons over the next fixed step (mass matters); Acceleration: m/s² over the next
/// step (mass ignored); Impulse: N·s applied at once (mass matters); VelocityChange: m/s
/// applied at once (mass ignored). Torques use the same modes with N·m, rad/s², N·m·s, rad/s.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Axes a rigid body may not move along or turn about (world axes for position).
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};

/// Union of two constraint sets.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
/// Intersection of two constraint sets.
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
/// Complement of a constraint set (within the defined bits).
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<unsigned>(a) & 126U);
}
/// Adds the constraints of b to a.
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
/// True when every bit of `flags` is set in `set`.
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags && flags != RigidbodyConstraints::None;
}

/// Whether the rendered Transform pose of a body is smoothed between fixed steps.
enum class RigidbodyInterpolation { None, Interpolate };

/// A simulated rigid body over Bullet, built from every enabled collider on its object and on
/// children that have no rigid body of their own (a compound shape).
///
/// The body's origin is its Transform; the centre of mass defaults to the volume-weighted centre
/// of its colliders (or the origin without colliders). Forces added between two physics steps
/// (typically in FixedUpdate) apply during the next step. Non-finite inputs are ignored with a
/// warning. Values read while no PhysicsSystem runs come from the stored settings. Units: kg,
/// metres, seconds, radians.
class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kg (> 0; smaller values are clamped to 1e-4 with a warning). Default 1.
    [[nodiscard]] float mass() const noexcept { return mass_; }
    /// Sets the mass in kg; the inertia tensor is rescaled with it.
    void SetMass(float mass);
    /// Linear drag, 1/s (>= 0): velocity decays by exp(-drag · t). Default 0.
    [[nodiscard]] float drag() const noexcept { return drag_; }
    /// Sets the linear drag (negative clamps to 0).
    void SetDrag(float drag);
    /// Angular drag, 1/s (>= 0). Default 0.05.
    [[nodiscard]] float angularDrag() const noexcept { return angularDrag_; }
    /// Sets the angular drag (negative clamps to 0).
    void SetAngularDrag(float drag);
    /// True when Physics::gravity acts on the body (default true).
    [[nodiscard]] bool useGravity() const noexcept { return useGravity_; }
    /// Switches gravity for this body.
    void SetUseGravity(bool use);
    /// True when the body is moved only by code (MovePosition or its Transform) and pushes others.
    [[nodiscard]] bool isKinematic() const noexcept { return isKinematic_; }
    /// Switches between kinematic and dynamic; velocities are cleared when turning kinematic.
    void SetIsKinematic(bool kinematic);
    /// Frozen axes.
    [[nodiscard]] RigidbodyConstraints constraints() const noexcept { return constraints_; }
    /// Sets the frozen axes; frozen velocity components are cleared.
    void SetConstraints(RigidbodyConstraints constraints);
    /// How the rendered pose follows the simulation.
    [[nodiscard]] RigidbodyInterpolation interpolation() const noexcept { return interpolation_; }
    /// Sets the interpolation mode.
    void SetInterpolation(RigidbodyInterpolation mode);

    /// Centre of mass in the body's local frame (metres, unscaled).
    [[nodiscard]] Vector3 centerOfMass() const noexcept { return centerOfMass_; }
    /// Overrides the centre of mass (local, metres); automatic computation stops until ResetCenterOfMass.
    void SetCenterOfMass(Vector3 local);
    /// Goes back to the centre of mass computed from the colliders.
    void ResetCenterOfMass();
    /// Centre of mass in world space (metres).
    [[nodiscard]] Vector3 worldCenterOfMass() const;
    /// Diagonal of the inertia tensor about the centre of mass, kg·m², in the body's local frame.
    [[nodiscard]] Vector3 inertiaTensor() const;
    /// Recomputes the inertia tensor from the colliders and the mass.
    void ResetInertiaTensor();

    /// Linear velocity of the centre of mass, m/s (world).
    [[nodiscard]] Vector3 velocity() const;
    /// Sets the linear velocity (m/s) and wakes the body; ignored when kinematic.
    void SetVelocity(Vector3 velocity);
    /// Angular velocity, rad/s (world).
    [[nodiscard]] Vector3 angularVelocity() const;
    /// Sets the angular velocity (rad/s) and wakes the body; ignored when kinematic.
    void SetAngularVelocity(Vector3 angularVelocity);

    /// World position of the body's origin as simulated (not interpolated), metres.
    [[nodiscard]] Vector3 position() const;
    /// World rotation as simulated (not interpolated).
    [[nodiscard]] Quaternion rotation() const;
    /// Teleports the origin to `position` at once (world, metres).
    void SetPosition(Vector3 position);
    /// Teleports the rotation at once.
    void SetRotation(Quaternion rotation);
    /// Moves to `position` during the next physics step: swept (pushing others) for kinematic
    /// bodies, a teleport for dynamic ones.
    void MovePosition(Vector3 position);
    /// Turns to `rotation` during the next physics step, like MovePosition.
    void MoveRotation(Quaternion rotation);

    /// Adds a force through the centre of mass (world vector; see ForceMode for units).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force given in the body's local frame.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force acting at a world point: a force through the centre of mass plus a torque.
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    /// Adds a torque (world vector; N·m for Force).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Adds a torque given in the body's local frame.
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    /// Velocity (m/s) of the body's material at a world point, rotation included.
    [[nodiscard]] Vector3 GetPointVelocity(Vector3 worldPoint) const;
    /// Velocity (m/s, world) of the body's material at a point given in the local frame.
    [[nodiscard]] Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    /// Puts the body to sleep (velocities cleared) until something wakes it.
    void Sleep();
    /// Wakes the body.
    void WakeUp();
    /// True while the body sleeps.
    [[nodiscard]] bool IsSleeping() const;

    /// Largest angular speed, rad/s (default 7); faster spins are clamped after each step.
    float maxAngularVelocity = 7.0f;
    /// Mass-normalised kinetic energy (m²/s², default 0.005) below which the body may fall asleep.
    float sleepThreshold = 0.005f;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void Changed();
    [[nodiscard]] bool Finite(Vector3 v, const char* what) const;
    void QueueForce(Vector3 force, Vector3 torque, ForceMode mode);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool autoCenterOfMass_ = true;
    bool sleepRequested_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    Vector3 centerOfMass_;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    // Forces (N) and torques (N·m) held until the next step, and velocity changes applied then.
    Vector3 pendingForce_;
    Vector3 pendingTorque_;
    Vector3 pendingVelocityChange_;
    Vector3 pendingAngularChange_;
    Vector3 pendingAngularImpulse_;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    // Index of this body's entry in the physics world, -1 while not built.
    int entry_ = -1;
};

}  // namespace engine
