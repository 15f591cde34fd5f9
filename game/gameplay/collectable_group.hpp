#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class AudioSource;
class Collider;
class Transform;
}  // namespace engine

namespace game {

class CollectableItem;

/// A group of coins placed in the city whose picked-up coins are remembered across sessions
/// under the group's name; a completed group is not created again.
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

    /// The group's stored state.
    struct PlayerPrefsCollectableGroup {
        /// Every coin of the group has been picked up.
        bool isDone = false;
        /// Coins the group had when last loaded.
        int totalItems = 0;
        /// Ids of the coins picked up, without duplicates.
        std::vector<int> pickedUpItems;

        virtual ~PlayerPrefsCollectableGroup() = default;
        /// Appends `id` unless present.
        virtual void Add(int id);
        /// Whether `id` is present.
        [[nodiscard]] virtual bool Exists(int id) const;
    };

    /// "CollectableGroup_0" … "CollectableGroup_6"; "?" outside the enumeration.
    static std::string CollectableGroupIdName(CollectableGroupId groupId);

    CollectableGroupId collectableGroupId = CollectableGroupId::CollectableGroup_0;
    /// Only a collider that is this transform or lies under it picks coins up.
    engine::Ref<engine::Transform> collector;
    /// Degrees per second.
    float rotationSpeed = 120.0f;
    /// Raised when a coin is picked up, and when the last one is.
    engine::Event<CollectableGroup*, CollectableItem*> onPickUp;
    engine::Event<CollectableGroup*, CollectableItem*> onDone;
    /// The coins not yet picked up.
    std::vector<engine::Ref<CollectableItem>> items;
    /// The group's own audio source, or none.
    engine::Ref<engine::AudioSource> pickupSound;
    /// The group's stored state.
    PlayerPrefsCollectableGroup ppCollectableGroup;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Writes the group's stored state under its key.
    void SavePlayerPrefs();

private:
    void OnItemPickUp(CollectableItem* item, engine::Collider* other);
};

}  // namespace game
