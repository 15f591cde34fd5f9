#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class CollectableItem;

/// A group of coins placed in the city whose picked-up coins are remembered across sessions.
class CollectableGroup : public engine::Behaviour {
public:
    /// Which group this is; its name is the group's storage key.
    enum class CollectableGroupId {
        CollectableGroup_0 = 0,
        CollectableGroup_1 = 1,
        CollectableGroup_2 = 2,
        CollectableGroup_3 = 3,
        CollectableGroup_4 = 4,
        CollectableGroup_5 = 5,
        CollectableGroup_6 = 6,
    };

    CollectableGroupId collectableGroupId = CollectableGroupId::CollectableGroup_0;
    /// Only a collider that is this transform or lies under it picks coins up.
    engine::Ref<engine::Transform> collector;
    /// Raised when a coin is picked up, and when the last one is.
    engine::Event<CollectableGroup*, CollectableItem*> onPickUp;
    engine::Event<CollectableGroup*, CollectableItem*> onDone;
};

}  // namespace game
