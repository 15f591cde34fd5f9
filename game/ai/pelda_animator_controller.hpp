#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

/// Captures the root motion of a walking character's animator and hands it to listeners. It
/// sits on the animator's object, so the animator's OnAnimatorMove reaches it every frame;
/// applying the motion to the character is left to `onMove`'s listeners.
class PeldaAnimatorController : public engine::Behaviour {
public:
    PeldaAnimatorController();

    /// The animator; when the template leaves it empty, the one on this object.
    engine::Ref<engine::Animator> animator;
    /// Playback speed given to the animator on the first frame (>= 0).
    float animatorSpeed = 1.0f;
    /// Raised after each root-motion capture.
    engine::Event<> onMove;

    /// The animator's "speedMultiplier" parameter (1 without an animator).
    [[nodiscard]] float speedMultiplier() const;
    /// Sets the animator's "speedMultiplier" parameter.
    void SetSpeedMultiplier(float value);

    /// Last captured root-motion translation, world space, metres.
    [[nodiscard]] engine::Vector3 deltaPosition() const noexcept { return deltaPosition_; }
    /// Last captured root-motion turn.
    [[nodiscard]] engine::Quaternion deltaRotation() const noexcept { return deltaRotation_; }
    /// Last captured root position, metres.
    [[nodiscard]] engine::Vector3 rootPosition() const noexcept { return rootPosition_; }
    /// Last captured root rotation.
    [[nodiscard]] engine::Quaternion rootRotation() const noexcept { return rootRotation_; }

    /// Takes the animator on this object when none was set.
    void Awake() override;
    /// Takes the transform and gives the animator its playback speed.
    void Start() override;
    /// Copies the animator's root motion, then raises `onMove`.
    void OnAnimatorMove() override;

protected:
    /// The component's own transform, taken on the first frame.
    engine::Ref<engine::Transform> tr;

private:
    // Hash of the "speedMultiplier" parameter, computed once.
    int speedMultiplierHash_;
    engine::Vector3 deltaPosition_;
    engine::Quaternion deltaRotation_ = engine::Quaternion::identity;
    engine::Vector3 rootPosition_;
    engine::Quaternion rootRotation_ = engine::Quaternion::identity;
};

}  // namespace game
