/*
 * Keeps one shared click point and, on the chosen pointer event, casts a ray from the main camera
 * to find what lies under the pointer. Update does the work each frame and stores the result,
 * which the static accessors read through instance(). The point, layer and object of the last hit
 * stay in place when a later frame hits nothing, so hasHit() must be asked to know whether they
 * are fresh.
 */
#include "game/gameplay/click_point.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"

namespace game {

// Tries the remembered object, then a search of the scene, then creates one. Each static accessor
// comes through here, so merely asking for hasHit() can add an object to the scene.
ClickPoint* ClickPoint::instance() {
    if (ClickPoint* live = instance_.Get()) {
        return live;
    }
    if (auto* found = engine::GameObject::FindObjectOfType<ClickPoint>()) {
        instance_ = found;
        return found;
    }
    auto* made = engine::GameObject::Create("ClickPoint")->AddComponent<ClickPoint>();
    instance_ = made;
    return made;
}

bool ClickPoint::hasHit() {
    return instance()->hasHit_;
}

engine::Vector3 ClickPoint::point() {
    return instance()->point_;
}

int ClickPoint::layer() {
    return instance()->layer_;
}

engine::GameObject* ClickPoint::go() {
    return instance()->go_.Get();
}

void ClickPoint::Awake() {
    // The first one to awake stays registered; a second does not replace it.
    if (!instance_) {
        instance_ = this;
    }
}

void ClickPoint::OnDestroy() {
    // Only the registered one clears the reference, so destroying a duplicate leaves the live
    // instance in place.
    if (instance_.Get() == this) {
        instance_ = nullptr;
    }
}

// The first touch stands for the pointer while a finger is down; the left mouse button otherwise.
bool ClickPoint::PointerEvent() const {
    using Phase = engine::Touch::Phase;
    const bool touching = engine::Input::touchCount() > 0;
    // Canceled is only a filler here: without a touch, each case below asks the mouse instead.
    const Phase phase = touching ? engine::Input::GetTouch(0).phase : Phase::Canceled;
    switch (eventType) {
        case ButtonEventType::Down:
            return touching ? phase == Phase::Began : engine::Input::GetMouseButtonDown(0);
        case ButtonEventType::Press:
            return touching ? phase != Phase::Ended && phase != Phase::Canceled
                            : engine::Input::GetMouseButton(0);
        case ButtonEventType::Up:
            return touching ? phase == Phase::Ended : engine::Input::GetMouseButtonUp(0);
    }
    return false;
}

engine::Vector3 ClickPoint::PointerPosition() {
    const engine::Vector2 position = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                                     : engine::Input::mousePosition();
    return {position.x, position.y, 0.0f};
}

void ClickPoint::Update() {
    mustDoIt = PointerEvent();
    engine::Camera* camera = engine::Camera::main();
    // hasHit_ drops back to false in the first frame without the event, so with Down or Up a hit
    // normally lasts a single frame.
    if (!mustDoIt || camera == nullptr) {
        hasHit_ = false;
        return;
    }
    ray = camera->ScreenPointToRay(PointerPosition());
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, rayLength,
                                  static_cast<int>(layerMask.value)) ||
        hit.collider == nullptr) {
        hasHit_ = false;
        return;
    }
    // With ignoreY the old height stays: a stored point (1, 2, 3) and a hit at (5, 7, 9) give (5,
    // 2, 9).
    point_ = ignoreY ? engine::Vector3{hit.point.x, point_.y, hit.point.z} : hit.point;
    engine::GameObject* object = hit.collider->gameObject();
    go_ = object;
    layer_ = object->layer();
    hasHit_ = true;
    // OnHit depends on the target: without one the hit is stored but no listener is told.
    if (engine::Transform* target = targetObject.Get()) {
        target->SetPosition(point_);
        OnHit.Invoke(point_);
    }
}

}  // namespace game
