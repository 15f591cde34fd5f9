#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class Transform;

/// Procedural walk and idle of a low-poly character built of rigid limbs.
///
/// Each LateUpdate (after the game's Update has set the parameters, before the frame is drawn)
/// the animator advances its cycle, poses the limb transforms it was given, computes the root
/// motion the gait implies and hands it over: with `applyRootMotion` it moves its object itself;
/// then every other enabled behaviour on its object gets OnAnimatorMove, which may read the
/// motion and apply it (or not) as it sees fit.
///
/// The gait reads two float parameters: "groundSpeed" (m/s, >= 0, default 0), blending from the
/// idle (0) to the full walk (at `walkSpeed` and above) and setting the step rate so that one
/// cycle covers `strideLength`; and "speedMultiplier" (default 1), a factor on the whole cycle and
/// its root motion, as is `speed`. Limbs swing about their local X axis from the pose they had
/// on the first evaluation: legs and arms should have their pivot (hip, shoulder) at their
/// object's origin. Limbs are ordinary MeshRenderer objects: renderers sharing a mesh and a
/// material are drawn in one instanced call, so a crowd of look-alike characters costs one call
/// per limb mesh and material, however many characters walk.
class Animator final : public Behaviour {
public:
    /// Playback speed of the cycle and its root motion (0 freezes the pose; >= 0).
    float speed = 1.0f;
    /// True: the animator moves its object by the root motion before OnAnimatorMove runs.
    bool applyRootMotion = false;
    /// Trunk, raised and lowered by the step bob (may be empty).
    Ref<Transform> body;
    /// Head, nodding a little with the steps (may be empty).
    Ref<Transform> head;
    /// Arms, swinging against the legs (may be empty).
    Ref<Transform> leftArm;
    /// See leftArm.
    Ref<Transform> rightArm;
    /// Legs, pivoting at the hip (may be empty).
    Ref<Transform> leftLeg;
    /// See leftLeg.
    Ref<Transform> rightLeg;
    /// Ground distance of one full cycle (two steps), metres (> 0).
    float strideLength = 1.4f;
    /// Ground speed at which the walk is fully blended in, m/s (> 0).
    float walkSpeed = 1.0f;
    /// Leg swing either side of the rest pose at full walk, degrees.
    float legSwing = 26.0f;
    /// Arm swing either side of the rest pose at full walk, degrees.
    float armSwing = 20.0f;
    /// Rise of the trunk at the middle of each step at full walk, metres.
    float bobHeight = 0.045f;
    /// Culling: when set and answering false (nothing of the character was drawn last frame),
    /// the limbs keep their pose and only the cycle and the root motion advance, so unseen
    /// characters cost no transform updates. Empty = always pose.
    std::function<bool()> isVisible;

    /// Hash of a parameter name (the same name always gives the same hash).
    static int StringToHash(std::string_view name);
    /// Hash of "groundSpeed".
    static int GroundSpeedHash();
    /// Hash of "speedMultiplier".
    static int SpeedMultiplierHash();

    /// Sets the float parameter `id` (a StringToHash value).
    void SetFloat(int id, float value);
    /// Sets the float parameter `name`.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    /// The float parameter `id`; 0 when never set, except "speedMultiplier", which reads 1.
    [[nodiscard]] float GetFloat(int id) const;
    /// The float parameter `name` (see GetFloat(int)).
    [[nodiscard]] float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

    /// Root-motion translation of the last evaluation, world space, metres.
    [[nodiscard]] Vector3 deltaPosition() const noexcept { return deltaPosition_; }
    /// Root-motion turn of the last evaluation (identity: the gait walks straight).
    [[nodiscard]] Quaternion deltaRotation() const noexcept { return deltaRotation_; }
    /// Where the root motion puts the object: its position at the evaluation plus deltaPosition.
    [[nodiscard]] Vector3 rootPosition() const noexcept { return rootPosition_; }
    /// The object's rotation at the evaluation times deltaRotation.
    [[nodiscard]] Quaternion rootRotation() const noexcept { return rootRotation_; }
    /// Phase of the walk cycle, 0 (left foot forward) .. 1.
    [[nodiscard]] float normalizedTime() const noexcept { return phase_; }
    /// Share of the walk in the pose, 0 (idle) .. 1 (walking).
    [[nodiscard]] float walkWeight() const noexcept { return walkWeight_; }
    /// Evaluations so far.
    [[nodiscard]] int evaluations() const noexcept { return evaluations_; }

    /// Advances the cycle by `dt` seconds, poses the limbs, computes and hands over the root
    /// motion (LateUpdate calls it with Time::deltaTime; dt < 0 counts as 0).
    void Evaluate(float dt);
    /// Evaluate(Time::deltaTime).
    void LateUpdate() override;

private:
    struct Rest {
        Quaternion leftArm, rightArm, leftLeg, rightLeg, head;
        Vector3 body;
    };

    void TakeRest();
    void Pose() const;

    std::vector<std::pair<int, float>> parameters_;
    Rest rest_;
    bool restTaken_ = false;
    float phase_ = 0.0f;
    float idlePhase_ = 0.0f;
    float walkWeight_ = 0.0f;
    int evaluations_ = 0;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_ = Quaternion::identity;
    Vector3 rootPosition_;
    Quaternion rootRotation_ = Quaternion::identity;
};

}  // namespace engine
