/*
 * Copies the camera's orientation onto the object each LateUpdate, so cards stand parallel to the
 * screen instead of each facing the camera's position. Start records the unscaled size and, for
 * onlyWhenSeen, the renderers that Seen asks. The camera is looked up again whenever it is
 * missing.
 */
#include "game/world/billboard.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

void Billboard::Start() {
    if (engine::Camera* camera = engine::Camera::main()) {
        camera_ = camera->transform();
    }
    defaultScale_ = transform()->LocalScale();
    SetPlane();
    if (onlyWhenSeen) {
        for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true)) {
            renderers_.emplace_back(renderer);
        }
    }
}

bool Billboard::Seen() const {
    for (const engine::Ref<engine::MeshRenderer>& ref : renderers_) {
        if (const engine::MeshRenderer* renderer = ref.Get(); renderer != nullptr && renderer->isVisible()) {
            return true;
        }
    }
    return false;
}

void Billboard::SetPlane() {
    if (const engine::Transform* camera = camera_.Get()) {
        plane_.normal = camera->Forward().Normalized();
        // Makes the plane's signed distance 0 at the camera: looking along +z from z = 10 stores
        // -10, so an object at z = 25 has depth 15.
        plane_.distance = -engine::Vector3::Dot(plane_.normal, camera->Position());
    }
}

void Billboard::LateUpdate() {
    if (onlyWhenSeen && !Seen()) {
        return;
    }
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
        // Starts from defaultScale_, as scaling the current value would compound every frame.
        self->SetLocalScale(defaultScale_ * (scale * d_));
    }
}

}  // namespace game
