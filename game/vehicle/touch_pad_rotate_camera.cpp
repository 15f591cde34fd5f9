/*
 * Orbits a camera around a point recorded at the start. Start settles the camera, the centre and
 * the distance, or logs an error and disables the component. LateUpdate then smooths the two touch
 * axes, lets Orbit move the camera, and takes the pitch part back if the view leaves its allowed
 * range.
 */
#include "game/vehicle/touch_pad_rotate_camera.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/camera.hpp"

#include <vector>

namespace game {

void TouchPadRotateCamera::Start() {
    if (!attachedCamera) {
        attachedCamera = engine::Camera::main();
    }
    if (!attachedCamera) {
        const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras();
        if (!cameras.empty()) {
            attachedCamera = cameras.front();
        }
    }
    if (!attachedCamera) {
        engine::LogError("TouchPadRotateCamera on '{}': {}", Name(), kNoCameraMessage);
        SetEnabled(false);
        return;
    }
    if (!target) {
        engine::LogError("TouchPadRotateCamera on '{}': {}", Name(), kNoTargetMessage);
        SetEnabled(false);
        return;
    }
    engine::Transform* camera = attachedCamera->transform();
    cameraTransform_ = camera;
    targetPosition_ = target->Position();
    // The starting distance becomes the orbit radius and is not changed afterwards.
    distance_ = engine::Vector3::Distance(camera->Position(), targetPosition_);
    camera->LookAt(targetPosition_);
    ready_ = true;
}

// Moves the camera onto the centre, turns it there, then backs it off along its own view axis, so
// the centre stays in the middle of the view at the same distance. LateUpdate has checked the
// camera reference before calling.
void TouchPadRotateCamera::Orbit(float yaw, float pitch) {
    engine::Transform* camera = cameraTransform_.Get();
    camera->SetPosition(targetPosition_);
    // The rotation is in local space, so world up is first converted into the camera's own axes;
    // yawing about the camera's own up would tilt the horizon once it is pitched.
    camera->Rotate(camera->InverseTransformDirection(engine::Vector3::up), yaw, engine::Transform::Space::Self);
    camera->Rotate(engine::Vector3::right, pitch, engine::Transform::Space::Self);
    camera->Translate(engine::Vector3{0.0f, 0.0f, -distance_}, engine::Transform::Space::Self);
}

void TouchPadRotateCamera::LateUpdate() {
    // The frame number limits the orbit to one step per frame, even if this is called again.
    if (!ready_ || !cameraTransform_ || lastLookFrame == engine::Time::frameCount) {
        return;
    }
    lastLookFrame = engine::Time::frameCount;
    const float dt = engine::Time::deltaTime;
    currLook.x = engine::Mathf::SmoothDamp(currLook.x,
                                           engine::TouchControls::GetAxis(horizontalAxisName) * rotationSpeed,
                                           currLookVel.x, smoothTime, engine::Mathf::Infinity, dt);
    currLook.y = engine::Mathf::SmoothDamp(currLook.y,
                                           engine::TouchControls::GetAxis(verticalAxisName) * rotationSpeed,
                                           currLookVel.y, smoothTime, engine::Mathf::Infinity, dt);
    Orbit(currLook.x, currLook.y);

    engine::Transform* camera = cameraTransform_.Get();
    const engine::Vector3 toTarget = targetPosition_ - camera->Position();
    const float viewPitch = engine::Quaternion::LookRotation(toTarget).EulerAngles().x;
    if (viewPitch > pitchMinAngle && viewPitch < pitchMaxAngle) {
        return;
    }
    // Undoes only the pitch and keeps the yaw, so the camera can still turn at the limit. From
    // 49.8 degrees, a step of 0.5 gives 50.3, outside the bound of 50, and is turned back to 49.8.
    camera->SetPosition(targetPosition_);
    camera->Rotate(engine::Vector3::right, -currLook.y, engine::Transform::Space::Self);
    camera->Translate(engine::Vector3{0.0f, 0.0f, -distance_}, engine::Transform::Space::Self);
}

}  // namespace game
