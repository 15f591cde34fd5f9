/*
 * Places the camera in LateUpdate, either fixed to a driver viewpoint or chasing the target with
 * damping. Place picks the branch and forces a snap when the target changes. Chasing keeps a
 * position, a look point and a clear distance between frames, and a snap overwrites all three.
 * Obstacles shorten the final placement alone and do not feed back into the followed position, so
 * the chase path is the same with or without walls.
 */
#include "engine/vehicle/vehicle_camera_controller.hpp"

#include "engine/core/layer_mask.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/vehicle/vehicle_view_config.hpp"

namespace engine {

namespace {

// Share of the remaining gap closed this frame by exponential damping with time constant
// `smoothTime`: the same path at any frame rate. 1 = jump (rigid).
float DampFactor(float smoothTime, float dt) {
    // Written as a negation so that NaN also means rigid.
    if (!(smoothTime > 0.0f)) {
        return 1.0f;
    }
    // smoothTime 0.2 and dt 0.02 close about 9.5% of the gap; a paused frame closes none.
    return dt > 0.0f ? 1.0f - Mathf::Exp(-dt / smoothTime) : 0.0f;
}

// Depth-first: a child's whole subtree is searched before its next sibling, and the root's own
// name is not tested.
Transform* FindNamed(Transform& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->gameObject()->name == name) {
            return child;
        }
        if (Transform* found = FindNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void VehicleCameraController::SetMode(Mode mode) {
    mode_ = mode;
    // The follow state is not updated while attached, so easing from it would sweep in from an old
    // place.
    ResetCamera();
}

void VehicleCameraController::NextMode() {
    SetMode(mode_ == Mode::Attached ? Mode::Follow : Mode::Attached);
}

void VehicleCameraController::ResetCamera() {
    Place(true);
}

void VehicleCameraController::LateUpdate() {
    Place(false);
}

int VehicleCameraController::EffectiveCollisionMask() const {
    LayerMask mask(static_cast<std::uint32_t>(collisionMask));
    const Transform* car = target.Get();
    // Layer 0 is kept, since masking it out would also drop everything else left on that layer.
    if (ignoreTargetLayer && car != nullptr && car->gameObject()->layer() != 0) {
        mask = mask & ~LayerMask::Of(car->gameObject()->layer());
    }
    return static_cast<int>(mask.value);
}

void VehicleCameraController::Place(bool snap) {
    Transform* car = target.Get();
    if (car == nullptr) {
        return;
    }
    if (placedTarget_.Get() != car) {
        snap = true;
        placedTarget_ = car;
    }
    if (mode_ == Mode::Attached) {
        PlaceAttached(*car);
    } else {
        PlaceFollow(*car, snap);
    }
}

Transform* VehicleCameraController::FindDriverPivot(Transform& car) const {
    if (Transform* pivot = driverPivot.Get()) {
        return pivot;
    }
    // Searched again on each call, so a pivot added or renamed later is picked up.
    return driverPivotName.empty() ? nullptr : FindNamed(car, driverPivotName);
}

void VehicleCameraController::PlaceAttached(Transform& car) {
    Transform* camera = transform();
    if (const Transform* pivot = FindDriverPivot(car)) {
        camera->SetPositionAndRotation(pivot->Position(), pivot->Rotation());
        return;
    }
    const auto* view = car.gameObject()->GetComponent<VehicleViewConfig>();
    const Vector3 eye = view != nullptr ? view->driverView : VehicleViewConfig::kDefaultDriverView;
    camera->SetPositionAndRotation(car.TransformPoint(eye), car.Rotation());
}

void VehicleCameraController::PlaceFollow(Transform& car, bool snap) {
    const auto* view = car.gameObject()->GetComponent<VehicleViewConfig>();
    const Vector3 pivot =
        car.TransformPoint(view != nullptr ? view->lookAtPoint : VehicleViewConfig::kDefaultLookAtPoint);
    const float distance = view != nullptr ? view->viewDistance : VehicleViewConfig::kDefaultViewDistance;
    const float height = view != nullptr ? view->viewHeight : VehicleViewConfig::kDefaultViewHeight;
    // Flattened so that the car's pitch does not tilt the chase offset; a car pointing straight up
    // falls back to world forward.
    Vector3 heading = Vector3::ProjectOnPlane(car.Rotation() * Vector3::forward, Vector3::up);
    heading = heading.SqrMagnitude() > 1e-6f ? heading.Normalized() : Vector3::forward;
    // Heading +Z, pivot (0, 1, 0), distance 6 and height 2 give (0, 3, -6).
    const Vector3 ideal = pivot - heading * distance + Vector3::up * height;

    const float dt = Time::deltaTime;
    const float follow = snap ? 1.0f : DampFactor(followSmoothTime, dt);
    followPosition_ = Vector3::Lerp(followPosition_, ideal, follow);
    lookPoint_ = Vector3::Lerp(lookPoint_, pivot, snap ? 1.0f : DampFactor(lookSmoothTime, dt));

    const Vector3 offset = followPosition_ - pivot;
    const float wanted = offset.Magnitude();
    const float clear = ClearDistance(pivot, followPosition_);
    // Pulling in is immediate (never a frame inside a wall); easing back out follows the chase
    // smoothing so the camera does not jump when an obstacle clears.
    clearDistance_ = snap || clear < clearDistance_ ? clear : Mathf::Lerp(clearDistance_, clear, follow);
    // Scales along the offset, so wanted 6 with 3 clear lands halfway between pivot and followed
    // position; a zero offset is not divided by.
    const Vector3 position =
        wanted > 1e-4f ? pivot + offset * (Mathf::Min(clearDistance_, wanted) / wanted) : followPosition_;

    Transform* camera = transform();
    const Vector3 toLook = lookPoint_ - position;
    const Quaternion facing =
        toLook.SqrMagnitude() > 1e-6f ? Quaternion::LookRotation(toLook) : camera->Rotation();
    camera->SetPositionAndRotation(position, facing);
}

float VehicleCameraController::ClearDistance(Vector3 pivot, Vector3 wanted) const {
    const Vector3 offset = wanted - pivot;
    const float distance = offset.Magnitude();
    if (distance <= 1e-4f) {
        return distance;
    }
    RaycastHit hit;
    const float radius = Mathf::Max(collisionRadius, 1e-3f);
    // Swept outwards from the pivot, so the hit distance is the room on the car's side of the
    // obstacle.
    if (Physics::SphereCast(pivot, radius, offset, hit, distance, EffectiveCollisionMask(),
                            QueryTriggerInteraction::Ignore)) {
        return Mathf::Max(hit.distance, 0.0f);
    }
    return distance;
}

}  // namespace engine
