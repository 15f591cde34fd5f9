/*
 * Animates a character by swinging its limbs from a stored rest pose. Each evaluation turns the
 * speed parameters into a blend weight and two cycle phases, poses the limbs if visible, then
 * works out the root motion and notifies the other behaviours. Phases carry over between frames,
 * while the pose is rebuilt from rest each time, so rounding errors don't build up in the limbs.
 */
#include "engine/animation/animator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"

namespace engine {
namespace {

// The idle's slow sway, cycles per second.
constexpr float kIdleRate = 0.35f;
// Idle arm sway and nod, degrees, and its trunk rise (breathing), metres.
constexpr float kIdleArmSwing = 3.0f;
constexpr float kIdleNod = 2.0f;
constexpr float kIdleBob = 0.006f;
// Head nod at full walk, degrees.
constexpr float kWalkNod = 3.0f;
constexpr float kTwoPi = 2.0f * Mathf::PI;

// Multiplying on the right turns the limb about its own X axis, whatever its rest rotation.
Quaternion Swing(Quaternion rest, float degrees) { return rest * Quaternion::AngleAxis(degrees, Vector3::right); }

void SetLocal(const Ref<Transform>& limb, Quaternion rotation) {
    if (Transform* t = limb.Get()) {
        t->SetLocalRotation(rotation);
    }
}

Quaternion LocalOf(const Ref<Transform>& limb) {
    const Transform* t = limb.Get();
    return t != nullptr ? t->LocalRotation() : Quaternion::identity;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits: stable across runs and builds.
    std::uint32_t hash = 2166136261U;
    for (const char c : name) {
        // The cast keeps characters above 127 from being sign-extended, which would make the hash
        // depend on whether char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619U;
    }
    return static_cast<int>(hash);
}

int Animator::GroundSpeedHash() {
    static const int hash = StringToHash("groundSpeed");
    return hash;
}

int Animator::SpeedMultiplierHash() {
    static const int hash = StringToHash("speedMultiplier");
    return hash;
}

void Animator::SetFloat(int id, float value) {
    for (auto& [key, stored] : parameters_) {
        if (key == id) {
            stored = value;
            return;
        }
    }
    parameters_.emplace_back(id, value);
}

float Animator::GetFloat(int id) const {
    for (const auto& [key, stored] : parameters_) {
        if (key == id) {
            return stored;
        }
    }
    // An unset multiplier must read 1, as 0 would stop the cycle and the root motion.
    return id == SpeedMultiplierHash() ? 1.0f : 0.0f;
}

void Animator::TakeRest() {
    rest_.leftArm = LocalOf(leftArm);
    rest_.rightArm = LocalOf(rightArm);
    rest_.leftLeg = LocalOf(leftLeg);
    rest_.rightLeg = LocalOf(rightLeg);
    rest_.head = LocalOf(head);
    if (const Transform* t = body.Get()) {
        rest_.body = t->LocalPosition();
    }
    restTaken_ = true;
}

void Animator::Evaluate(float dt) {
    if (!restTaken_) {
        TakeRest();
    }
    dt = std::max(dt, 0.0f);
    const float groundSpeed = std::max(GetFloat(GroundSpeedHash()), 0.0f);
    const float rate = std::max(speed, 0.0f) * std::max(GetFloat(SpeedMultiplierHash()), 0.0f);
    walkWeight_ = Mathf::Clamp01(groundSpeed / std::max(walkSpeed, 1e-3f));
    const float stride = std::max(strideLength, 1e-3f);
    // At 1.4 m/s, rate 1 and a 1.4 m stride, one second is one full cycle. Keeping only the
    // fraction preserves precision over long runs.
    phase_ = std::fmod(phase_ + dt * rate * groundSpeed / stride, 1.0f);
    idlePhase_ = std::fmod(idlePhase_ + dt * rate * kIdleRate, 1.0f);
    if (!isVisible || isVisible()) {
        Pose();
    }

    Transform* own = transform();
    // Uses the same speed and rate as the phase, so the feet keep pace with the ground covered.
    deltaPosition_ = own->Forward() * (groundSpeed * rate * dt);
    deltaRotation_ = Quaternion::identity;
    rootPosition_ = own->Position() + deltaPosition_;
    rootRotation_ = own->Rotation() * deltaRotation_;
    ++evaluations_;
    if (applyRootMotion) {
        // The root values are stored before the move, so listeners read the same target whether or
        // not it was applied here.
        own->SetPositionAndRotation(rootPosition_, rootRotation_);
    }
    for (Behaviour* listener : gameObject()->GetComponents<Behaviour>()) {
        if (listener != this && listener->isActiveAndEnabled()) {
            listener->OnAnimatorMove();
        }
    }
}

void Animator::Pose() const {
    const float walk = walkWeight_;
    const float idle = 1.0f - walk;
    const float step = std::sin(phase_ * kTwoPi);
    const float sway = std::sin(idlePhase_ * kTwoPi);
    const float leg = legSwing * walk * step;
    const float arm = armSwing * walk * step + kIdleArmSwing * idle * sway;
    // At full walk and phase 0.25 the sine is 1, so with the default swing this leg is at 26° and
    // the other at -26°.
    SetLocal(leftLeg, Swing(rest_.leftLeg, leg));
    SetLocal(rightLeg, Swing(rest_.rightLeg, -leg));
    // Each arm swings with the opposite leg.
    SetLocal(leftArm, Swing(rest_.leftArm, -arm));
    SetLocal(rightArm, Swing(rest_.rightArm, arm));
    // Two nods and two rises per cycle, one per step.
    const float twice = 0.5f - 0.5f * std::cos(phase_ * 2.0f * kTwoPi);
    SetLocal(head, Swing(rest_.head, kWalkNod * walk * twice + kIdleNod * idle * sway));
    if (Transform* t = body.Get()) {
        // Both terms are zero or more for a non-negative bobHeight, so the trunk rises from its
        // rest height and doesn't sink below it.
        const float rise = bobHeight * walk * twice + kIdleBob * idle * (0.5f + 0.5f * sway);
        t->SetLocalPosition(rest_.body + Vector3::up * rise);
    }
}

void Animator::LateUpdate() { Evaluate(Time::deltaTime); }

}  // namespace engine
