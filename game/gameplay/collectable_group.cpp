#include "game/gameplay/collectable_group.hpp"

namespace game {

void CollectableGroup::PlayerPrefsCollectableGroup::Add(int id) { (void)id; }
bool CollectableGroup::PlayerPrefsCollectableGroup::Exists(int id) const {
    (void)id;
    return false;
}
std::string CollectableGroup::CollectableGroupIdName(CollectableGroupId groupId) {
    (void)groupId;
    return "?";
}
void CollectableGroup::Awake() {}
void CollectableGroup::OnEnable() {}
void CollectableGroup::OnDisable() {}
void CollectableGroup::SavePlayerPrefs() {}
void CollectableGroup::OnItemPickUp(CollectableItem* item, engine::Collider* other) {
    (void)item;
    (void)other;
}

}  // namespace game
