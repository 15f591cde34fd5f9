#include "game/gameplay/collectable_item.hpp"

namespace game {

void CollectableItem::Awake() {}
void CollectableItem::Update() {}
void CollectableItem::OnTriggerEnter(engine::Collider* other) { (void)other; }

}  // namespace game
