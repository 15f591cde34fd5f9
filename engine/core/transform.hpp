#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/matrix4x4.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// Position, rotation and scale of a game object, and its place in the hierarchy.
///
/// Local values are relative to the parent; world values (Position, Rotation, LossyScale,
/// the matrices) are derived and cached: a change marks the transform and its descendants
/// dirty and the next read recomputes them. Units: metres, degrees (Euler angles reported in
/// 0..360), left-handed with +Y up and +Z forward. Children keep a sibling order; a root's
/// sibling order is its order among its scene's roots.
class Transform final : public Component {
public:
    /// Frame of reference for Translate and Rotate.
    enum class Space { World, Self };

    /// The parent, or nullptr at the root.
    [[nodiscard]] Transform* parent() const noexcept { return parent_; }
    /// Reparents, keeping the world pose when worldPositionStays (else the local values).
    /// The object moves to the parent's scene. Parenting under itself or a descendant is
    /// refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Number of children.
    [[nodiscard]] int childCount() const noexcept { return static_cast<int>(children_.size()); }
    /// Child at `index` in sibling order; out of range is a programming error (nullptr).
    [[nodiscard]] Transform* GetChild(int index) const;
    /// Position among the siblings (scene roots for a root), 0-based.
    [[nodiscard]] int GetSiblingIndex() const;
    /// Moves to `index` among the siblings (clamped to the valid range).
    void SetSiblingIndex(int index);
    /// Moves to the front of the siblings.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Moves to the end of the siblings.
    void SetAsLastSibling();
    /// Descendant by a path of child names ("Body/Wheel_FL"), or nullptr; "" is this transform.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    /// True when `ancestor` is this transform or one of its ancestors.
    [[nodiscard]] bool IsChildOf(const Transform* ancestor) const;
    /// Topmost ancestor (this transform at the root).
    [[nodiscard]] Transform* Root() const;
    /// Unparents every child, keeping their world poses.
    void DetachChildren();

    /// World position in metres.
    [[nodiscard]] Vector3 Position() const;
    /// Sets the world position.
    void SetPosition(Vector3 position);
    /// Position relative to the parent.
    [[nodiscard]] Vector3 LocalPosition() const noexcept { return localPosition_; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(Vector3 position);
    /// World rotation.
    [[nodiscard]] Quaternion Rotation() const;
    /// Sets the world rotation.
    void SetRotation(Quaternion rotation);
    /// Rotation relative to the parent.
    [[nodiscard]] Quaternion LocalRotation() const noexcept { return localRotation_; }
    /// Sets the rotation relative to the parent.
    void SetLocalRotation(Quaternion rotation);
    /// Sets world position and rotation at once.
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    /// Scale relative to the parent.
    [[nodiscard]] Vector3 LocalScale() const noexcept { return localScale_; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(Vector3 scale);
    /// Approximate world scale (exact without skew from rotated non-uniform parents).
    [[nodiscard]] Vector3 LossyScale() const;
    /// World rotation as Euler angles in degrees, each in 0..360.
    [[nodiscard]] Vector3 EulerAngles() const;
    /// Sets the world rotation from Euler angles in degrees.
    void SetEulerAngles(Vector3 degrees);
    /// Local rotation as Euler angles in degrees, each in 0..360.
    [[nodiscard]] Vector3 LocalEulerAngles() const;
    /// Sets the local rotation from Euler angles in degrees.
    void SetLocalEulerAngles(Vector3 degrees);

    /// World direction of local +Z.
    [[nodiscard]] Vector3 Forward() const;
    /// World direction of local +X.
    [[nodiscard]] Vector3 Right() const;
    /// World direction of local +Y.
    [[nodiscard]] Vector3 Up() const;
    /// Turns so that local +Z points along `direction` (world up kept as up); zero is ignored.
    void SetForward(Vector3 direction);
    /// Turns local +X onto `direction` by the shortest rotation.
    void SetRight(Vector3 direction);
    /// Turns local +Y onto `direction` by the shortest rotation.
    void SetUp(Vector3 direction);

    /// Local point to world space (position, rotation and scale).
    [[nodiscard]] Vector3 TransformPoint(Vector3 point) const;
    /// World point to local space.
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 point) const;
    /// Local direction to world space (rotation only; length kept).
    [[nodiscard]] Vector3 TransformDirection(Vector3 direction) const;
    /// World direction to local space (rotation only).
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 direction) const;
    /// Local vector to world space (rotation and scale, no translation).
    [[nodiscard]] Vector3 TransformVector(Vector3 vector) const;
    /// World vector to local space (rotation and scale, no translation).
    [[nodiscard]] Vector3 InverseTransformVector(Vector3 vector) const;

    /// Moves by `translation` metres, along local axes for Space::Self.
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    /// Rotates by Euler angles (degrees) about local axes for Space::Self, world axes otherwise.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    /// Rotates by `degrees` about `axis` (local axis for Space::Self).
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    /// Rotates by `degrees` about the world line through `point` along `axis`; moves and turns.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    /// Turns local +Z towards the world point `target` with `worldUp` as the up hint.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up);
    /// Turns local +Z towards another transform's position.
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up);

    /// Local-to-world matrix (cached).
    [[nodiscard]] const Matrix4x4& LocalToWorldMatrix() const;
    /// World-to-local matrix (cached).
    [[nodiscard]] const Matrix4x4& WorldToLocalMatrix() const;

    /// Set to true whenever this transform or an ancestor changes; game code clears it.
    bool hasChanged = true;

private:
    friend class DestroyQueue;
    friend class GameObject;

    Transform() = default;

    void MarkDirty();
    void UpdateWorld() const;
    // Siblings list this transform sits in: the parent's children or its scene's roots.
    [[nodiscard]] std::vector<Transform*>* SiblingList() const;
    void Unlink();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one;
    mutable Matrix4x4 localToWorld_;
    mutable Matrix4x4 worldToLocal_;
    mutable Quaternion worldRotation_;
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
};

/// Shorthand for `Transform::Space`.
using Space = Transform::Space;

}  // namespace engine
