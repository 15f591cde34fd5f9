/*
 * Converts points between world, viewport and screen space and lists the enabled cameras. World
 * points pass through the view and projection matrices, are divided by w and scaled to the pixel
 * rectangle; the way back rebuilds the point from field of view, aspect and depth instead. Both
 * ways read the camera's fields and the screen size on each call.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/component_registry.hpp"

namespace engine {
namespace {

ComponentRegistry<Camera>& Cameras() {
    // Built on first use, so it does not depend on the initialisation order of other globals.
    static ComponentRegistry<Camera> registry;
    return registry;
}

}  // namespace

Camera* Camera::main() {
    for (Camera* camera : Cameras().Items()) {
        if (camera->CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    // Sorts a copy, which leaves the registry in enabling order for main().
    std::vector<Camera*> out = Cameras().Items();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::OnEnable() { Cameras().Add(this); }

void Camera::OnDisable() { Cameras().Remove(this); }

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(std::max(1, Screen::width));
    const float h = static_cast<float>(std::max(1, Screen::height));
    const Rect r = rect.Intersection(Rect(0.0f, 0.0f, 1.0f, 1.0f));
    // A rect of {0.5, 0, 0.5, 1} on a 1920x1080 screen gives {960, 0, 960, 1080}. The one-pixel
    // minimum keeps later divisions by width and height away from zero.
    return {r.x * w, r.y * h, std::max(1.0f, r.width * w), std::max(1.0f, r.height * h)};
}

float Camera::Aspect() const {
    const Rect px = PixelRect();
    return px.width / px.height;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale keeps view depth in metres even when the object is scaled.
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::one).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float nearPlane = std::max(1e-4f, nearClipPlane);
    // Far stays about 0.1% beyond near, so the depth range cannot collapse: near 1000 with far 10
    // gives 1001.
    const float farPlane = std::max(nearPlane * 1.001f, farClipPlane);
    return Matrix4x4::Perspective(fov, Aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 viewPoint = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(viewPoint.x, viewPoint.y, viewPoint.z, 1.0f);
    // Dividing by a w this small would blow up, so x and y fall back to the viewport centre.
    if (std::fabs(clip.w) < 1e-12f) {
        return {0.5f, 0.5f, viewPoint.z};
    }
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, viewPoint.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect px = PixelRect();
    return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // View-space point at depth z on the line through the viewport point.
    const float tanHalf = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * 3.14159265358979f / 180.0f);
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    // At 60 degrees tanHalf is about 0.577, so viewport (0.5, 1) at depth 10 gives x 0 and y 5.77.
    const Vector3 viewPoint{ndcX * tanHalf * Aspect() * viewport.z, ndcY * tanHalf * viewport.z, viewport.z};
    const Transform* t = transform();
    return t->Position() + t->Rotation() * viewPoint;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect px = PixelRect();
    return ViewportToWorldPoint({(screen.x - px.x) / px.width, (screen.y - px.y) / px.height, screen.z});
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const float nearPlane = std::max(1e-4f, nearClipPlane);
    const Vector3 start = ViewportToWorldPoint({viewport.x, viewport.y, nearPlane});
    // One metre deeper on the same line of sight: near 0.3 samples depths 0.3 and 1.3.
    const Vector3 further = ViewportToWorldPoint({viewport.x, viewport.y, nearPlane + 1.0f});
    return {start, further - start};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const Rect px = PixelRect();
    return ViewportPointToRay({(screen.x - px.x) / px.width, (screen.y - px.y) / px.height, 0.0f});
}

}  // namespace engine
