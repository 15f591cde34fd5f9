/*
 * Maintains the transform tree and works out world placement on demand from local position,
 * rotation and scale. Setters store local values, converting world input through the parent, and
 * MarkDirty then flags the whole subtree. Readers of world values go through UpdateWorld, which
 * refreshes stale ancestors first; the inverse matrix is cached separately. A transform with a
 * parent is listed in that parent's children, a root in its scene's record, and the sibling
 * methods work on whichever list applies.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_data.hpp"

namespace engine {
namespace {

// Scale that keeps world scale when a parent's scale is zero on an axis: keep 1 there.
float SafeDivide(float value, float by) { return std::fabs(by) > 1e-12f ? value / by : 1.0f; }

}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        return;
    }
    GameObject* object = gameObject();
    // IsChildOf counts the transform itself, so this also refuses making it its own parent.
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        LogError("SetParent: '{}' cannot become a child of its own descendant '{}'", object->name, newParent->Name());
        return;
    }
    // World values are read while the old parent is still linked, because they are computed
    // through `parent_`.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    // Has to run before `parent_` changes, since Unlink finds the sibling list through it.
    Unlink();
    parent_ = newParent;
    // A child takes its new parent's scene; a detached object stays in its current scene and
    // becomes its last root.
    SceneData* scene = newParent != nullptr ? newParent->gameObject()->scene_ : object->scene_;
    if (newParent != nullptr) {
        newParent->children_.push_back(this);
    } else if (scene != nullptr) {
        scene->AddRoot(this);
    }
    if (scene != object->scene_) {
        object->SetSceneRecursive(scene);
    }
    // Without this the local values stay as they are, so the object moves in the world with its
    // new parent's frame.
    if (worldPositionStays) {
        if (parent_ != nullptr) {
            const Vector3 parentScale = parent_->LossyScale();
            // Under an unrotated parent at (10, 0, 0) with scale 2, a child at world (14, 0, 0)
            // with scale 1 gets local position (2, 0, 0) and local scale 0.5.
            localPosition_ = parent_->InverseTransformPoint(worldPosition);
            localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent_->Rotation()) * worldRotation);
            localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                           SafeDivide(worldScale.z, parentScale.z)};
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values were kept, because the cached world matrix was built from
    // the old parent.
    MarkDirty();
    Lifecycle::Refresh(*object);
}

Transform* Transform::GetChild(int index) const {
    SIRENLINE_ASSERT(index >= 0 && index < childCount(), "GetChild index out of range");
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Returns the live list, not a copy, so callers can edit it; nullptr for a root that belongs to no
// scene.
std::vector<Transform*>* Transform::SiblingList() const {
    if (parent_ != nullptr) {
        return &parent_->children_;
    }
    SceneData* scene = gameObject()->scene_;
    return scene != nullptr ? &scene->roots : nullptr;
}

void Transform::Unlink() {
    if (std::vector<Transform*>* siblings = SiblingList()) {
        const auto it = std::find(siblings->begin(), siblings->end(), this);
        if (it != siblings->end()) {
            siblings->erase(it);
        }
    }
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* siblings = SiblingList();
    if (siblings == nullptr) {
        return 0;
    }
    const auto it = std::find(siblings->begin(), siblings->end(), this);
    return it == siblings->end() ? 0 : static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* siblings = SiblingList();
    if (siblings == nullptr) {
        return;
    }
    const auto it = std::find(siblings->begin(), siblings->end(), this);
    if (it == siblings->end()) {
        return;
    }
    siblings->erase(it);
    // The range is taken after the removal, so the index means the final position: in A, B, C,
    // moving A to 2 gives B, C, A, and 5 gives the same.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings->size()));
    siblings->insert(siblings->begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    if (const std::vector<Transform*>* siblings = SiblingList()) {
        // The size is one past the last position; SetSiblingIndex clamps it.
        SetSiblingIndex(static_cast<int>(siblings->size()));
    }
}

// Walks down from this transform one name at a time. An empty path returns the transform itself, a
// missing name gives nullptr, and among children with equal names the first in sibling order wins.
// Empty segments are skipped, so "/a//b" finds the same as "a/b".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (current != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->Name() == segment) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
    // Iterates over a copy because SetParent erases each child from `children_`.
    const std::vector<Transform*> children = children_;
    for (Transform* child : children) {
        child->SetParent(nullptr, true);
    }
}

// The flags have to reach every descendant: UpdateWorld trusts a clean transform without looking
// at its ancestors, so one left out would keep serving an old world matrix.
void Transform::MarkDirty() {
    worldDirty_ = true;
    inverseDirty_ = true;
    hasChanged = true;
    for (Transform* child : children_) {
        child->MarkDirty();
    }
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) {
        return;
    }
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_ != nullptr) {
        // Climbs only as far as the nearest clean ancestor, then fills the caches on the way back
        // down.
        parent_->UpdateWorld();
        localToWorld_ = parent_->localToWorld_ * local;
        // Rotation is carried beside the matrix, so scale never has to be separated out of it;
        // normalizing keeps rounding from building up along the chain.
        worldRotation_ = Quaternion::Normalize(parent_->worldRotation_ * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
    inverseDirty_ = true;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const {
    UpdateWorld();
    if (inverseDirty_) {
        worldToLocal_ = localToWorld_.Inverse();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

Vector3 Transform::Position() const { return LocalToWorldMatrix().GetPosition(); }

void Transform::SetPosition(Vector3 position) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
    MarkDirty();
}

void Transform::SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    MarkDirty();
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    const Quaternion unit = Quaternion::Normalize(rotation);
    // World rotation is parent times local, so local is the parent's inverse times world.
    localRotation_ = parent_ != nullptr ? Quaternion::Normalize(Quaternion::Inverse(parent_->Rotation()) * unit) : unit;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    localRotation_ = Quaternion::Normalize(rotation);
    MarkDirty();
}

// Either order gives the same result, since an object's own rotation does not move its origin.
void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    MarkDirty();
}

Vector3 Transform::LossyScale() const {
    // Diagonal of R^-1 * M: the scale part of the world matrix seen along the object's own axes.
    const Matrix4x4& m = LocalToWorldMatrix();
    // Read after LocalToWorldMatrix, which brings `worldRotation_` up to date. Shear is dropped:
    // with a parent scaled (2, 1, 1) and a unit-scale child turned 45 degrees about z, the result
    // is (1.5, 1.5, 1).
    const Quaternion r = worldRotation_;
    return {Vector3::Dot(r * Vector3::right, m.MultiplyVector(Vector3::right)),
            Vector3::Dot(r * Vector3::up, m.MultiplyVector(Vector3::up)),
            Vector3::Dot(r * Vector3::forward, m.MultiplyVector(Vector3::forward))};
}

Vector3 Transform::EulerAngles() const { return Rotation().EulerAngles(); }

void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

Vector3 Transform::LocalEulerAngles() const { return localRotation_.EulerAngles(); }

void Transform::SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

Vector3 Transform::Forward() const { return Rotation() * Vector3::forward; }

Vector3 Transform::Right() const { return Rotation() * Vector3::right; }

Vector3 Transform::Up() const { return Rotation() * Vector3::up; }

void Transform::SetForward(Vector3 direction) {
    // A direction of almost no length gives no heading, so the current rotation stays.
    if (direction.SqrMagnitude() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(direction, Vector3::up));
}

// The turn starts from the world axis, not from the current rotation, so any earlier roll about
// the new axis is lost. SetUp works the same way.
void Transform::SetRight(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::right, direction)); }

void Transform::SetUp(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::up, direction)); }

Vector3 Transform::TransformPoint(Vector3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformDirection(Vector3 direction) const { return Rotation() * direction; }

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

// Applies rotation and scale but no translation. For an unrotated root at (5, 0, 0) with scale 2,
// (1, 0, 0) becomes (2, 0, 0) here, (7, 0, 0) as a point and (1, 0, 0) as a direction.
Vector3 Transform::TransformVector(Vector3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    return WorldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // A Self offset is rotated but not scaled, so moving by 1 covers one world unit even on an
    // object with scale 2.
    const Vector3 offset = relativeTo == Space::Self ? TransformDirection(translation) : translation;
    SetPosition(Position() + offset);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    // Multiplying the turn on the right rotates about the object's own axes; on the left, as in
    // the other branch, about the world axes.
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same amount, so it keeps the
    // same side toward the point. Around the origin, 180 degrees about up takes (1, 0, 0) to (-1,
    // 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 direction = target - Position();
    // A target at practically the same position gives no direction to face, so the rotation is
    // left alone.
    if (direction.SqrMagnitude() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) { LookAt(target.Position(), worldUp); }

}  // namespace engine
