#include "game/world/billboard.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

namespace game {

void Billboard::Start() {
    if (engine::Camera* camera = engine::Camera::main()) {
        camera_ = camera->transform();
    }
    defaultScale_ = transform()->LocalScale();
    SetPlane();
}

void Billboard::SetPlane() {
    if (const engine::Transform* camera = camera_.Get()) {
        plane_.normal = camera->Forward().Normalized();
        plane_.distance = -engine::Vector3::Dot(plane_.normal, camera->Position());
    }
}

void Billboard::LateUpdate() {
    if (!camera_) {
        if (engine::Camera* camera = engine::Camera::main()) {
            camera_ = camera->transform();
        }
    }
    const engine::Transform* camera = camera_.Get();
    if (camera == nullptr) {
        return;
    }
    engine::Transform* self = transform();
    self->LookAt(self->Position() + camera->Forward(), camera->Up());
    if (scaling) {
        SetPlane();
        d_ = plane_.GetDistanceToPoint(self->Position());
        self->SetLocalScale(defaultScale_ * (scale * d_));
    }
}

}  // namespace game
