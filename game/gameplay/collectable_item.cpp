#include "game/gameplay/collectable_item.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"

namespace game {

void CollectableItem::Awake() {
    coll = GetComponent<engine::Collider>();
    if (engine::Collider* own = coll.Get()) {
        own->SetIsTrigger(true);
    }
}

void CollectableItem::Update() {
    transform()->Rotate(engine::Vector3{0.0f, 1.0f, 0.0f}, rotationSpeed * engine::Time::deltaTime,
                        engine::Transform::Space::Self);
}

void CollectableItem::OnTriggerEnter(engine::Collider* other) {
    // A copy, so a listener may replace or clear the callback while it runs.
    if (const auto callback = onPickUp) {
        callback(this, other);
    }
}

}  // namespace game
