#include "engine/vehicle/vehicle_camera_controller.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/vehicle/vehicle_view_config.hpp"

namespace engine {

void VehicleCameraController::SetMode(Mode mode) {
    mode_ = mode;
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

void VehicleCameraController::Place(bool snap) {
    Transform* car = target.Get();
    if (car == nullptr) {
        return;
    }
    const VehicleViewConfig* view = car->gameObject()->GetComponent<VehicleViewConfig>();
    Transform* camera = transform();
    if (mode_ == Mode::Attached) {
        const Vector3 eye = view != nullptr ? view->driverView : VehicleViewConfig::kDefaultDriverView;
        camera->SetPositionAndRotation(car->TransformPoint(eye), car->Rotation());
        followVelocity_ = Vector3::zero;
        return;
    }
    const Vector3 lookAt =
        car->TransformPoint(view != nullptr ? view->lookAtPoint : VehicleViewConfig::kDefaultLookAtPoint);
    const float distance = view != nullptr ? view->viewDistance : VehicleViewConfig::kDefaultViewDistance;
    const float height = view != nullptr ? view->viewHeight : VehicleViewConfig::kDefaultViewHeight;
    Vector3 heading = Vector3::ProjectOnPlane(car->Rotation() * Vector3::forward, Vector3::up);
    heading = heading.SqrMagnitude() > 1e-6f ? heading.Normalized() : Vector3::forward;
    const Vector3 ideal = lookAt - heading * distance + Vector3::up * height;
    Vector3 position = ideal;
    if (!snap && followSmoothTime > 0.0f) {
        position = Vector3::SmoothDamp(camera->Position(), ideal, followVelocity_, followSmoothTime,
                                       Mathf::Infinity, Time::deltaTime);
    } else {
        followVelocity_ = Vector3::zero;
    }
    const Vector3 toCar = lookAt - position;
    const Quaternion facing =
        toCar.SqrMagnitude() > 1e-6f ? Quaternion::LookRotation(toCar) : camera->Rotation();
    camera->SetPositionAndRotation(position, facing);
}

}  // namespace engine
