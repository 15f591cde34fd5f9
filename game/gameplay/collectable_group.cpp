/*
 * Gathers the coins below the group, removes those picked up in earlier sessions and counts the
 * rest down. Awake loads the stored state and must run before OnEnable, which hooks the remaining
 * coins to OnItemPickUp. Each accepted coin moves from items to the stored ids, and the group is
 * done when items runs empty. Picking up changes the state in memory only; SavePlayerPrefs has to
 * be called to store it.
 */
#include "game/gameplay/collectable_group.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "game/gameplay/collectable_item.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/util/json_record.hpp"

namespace game {

SIRENLINE_JSON_RECORD_NON_INTRUSIVE(CollectableGroup::PlayerPrefsCollectableGroup, isDone, totalItems, pickedUpItems)

namespace {

// Pitch of the pick-up sound for the coin that completes the group.
constexpr float kDonePitch = 0.5f;

}  // namespace

void CollectableGroup::PlayerPrefsCollectableGroup::Add(int id) {
    if (!Exists(id)) {
        pickedUpItems.push_back(id);
    }
}

bool CollectableGroup::PlayerPrefsCollectableGroup::Exists(int id) const {
    return std::find(pickedUpItems.begin(), pickedUpItems.end(), id) != pickedUpItems.end();
}

std::string CollectableGroup::CollectableGroupIdName(CollectableGroupId groupId) {
    const int value = static_cast<int>(groupId);
    // The upper bound is the last enumerator, so a group added to the enumeration must be added
    // here too. Value 3 gives "CollectableGroup_3", while 7 gives "?".
    if (value < 0 || value > static_cast<int>(CollectableGroupId::CollectableGroup_6)) {
        return "?";
    }
    return "CollectableGroup_" + std::to_string(value);
}

void CollectableGroup::Awake() {
    items.clear();
    // Inactive ones too: while a hierarchy wakes, its root awakes before its children count as active.
    for (CollectableItem* item : GetComponentsInChildren<CollectableItem>(true)) {
        items.emplace_back(item);
    }
    pickupSound = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* sound = pickupSound.Get()) {
        sound->Stop();
    }

    engine::LogDebug("Loadplayerprefs");
    // The key comes from the group id alone, so two groups with the same id would share one stored
    // state.
    const std::string key = PlayerPrefsObject::FormatKey(CollectableGroupIdName(collectableGroupId));
    ppCollectableGroup = PlayerPrefsHelper::GetObject(key, PlayerPrefsCollectableGroup{});
    engine::LogDebug("Loadplayerprefs1{}", JSONSerialize(ppCollectableGroup));
    // A completed group removes its whole object, coins included, before any counting.
    if (ppCollectableGroup.isDone) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // Counted before the picked-up coins are taken out: with 10 coins of which 4 are stored as
    // picked up, totalItems is 10 and items keeps 6.
    ppCollectableGroup.totalItems = static_cast<int>(items.size());
    std::erase_if(items, [this](const engine::Ref<CollectableItem>& ref) {
        CollectableItem* item = ref.Get();
        if (item == nullptr || !ppCollectableGroup.Exists(item->id)) {
            return false;
        }
        engine::Object::Destroy(item->gameObject());
        return true;
    });
}

void CollectableGroup::OnEnable() {
    for (const auto& ref : items) {
        if (CollectableItem* item = ref.Get()) {
            // The callback holds a bare `this`, which OnDisable takes back, so coins do not call a
            // disabled group.
            item->onPickUp = [this](CollectableItem* picked, engine::Collider* other) { OnItemPickUp(picked, other); };
        }
    }
}

void CollectableGroup::OnDisable() {
    for (const auto& ref : items) {
        if (CollectableItem* item = ref.Get()) {
            item->onPickUp = nullptr;
        }
    }
}

void CollectableGroup::SavePlayerPrefs() {
    const std::string key = PlayerPrefsObject::FormatKey(CollectableGroupIdName(collectableGroupId));
    if (!PlayerPrefsHelper::SetObject(key, ppCollectableGroup)) {
        engine::LogWarn("CollectableGroup: could not store '{}'", key);
    }
}

void CollectableGroup::OnItemPickUp(CollectableItem* item, engine::Collider* other) {
    const engine::Transform* by = collector.Get();
    // Without a collector no coin can be picked up, since every collider is turned away here.
    if (item == nullptr || other == nullptr || by == nullptr || !other->transform()->IsChildOf(by)) {
        return;
    }
    // A coin entered twice before its removal at the end of the frame counts once.
    const auto listed = std::find_if(items.begin(), items.end(),
                                     [item](const engine::Ref<CollectableItem>& ref) { return ref.Get() == item; });
    if (listed == items.end()) {
        return;
    }
    // The id is recorded and the coin unlisted before the event, so listeners find the state up to
    // date. The coin is destroyed after the event, so they can still use it.
    ppCollectableGroup.Add(item->id);
    items.erase(listed);
    onPickUp.Invoke(this, item);
    engine::Object::Destroy(item->gameObject());
    if (items.empty()) {
        // Set after onPickUp has run: for the last coin its listeners still read isDone as false,
        // and those of onDone read it as true.
        ppCollectableGroup.isDone = true;
    }
    if (ppCollectableGroup.isDone) {
        onDone.Invoke(this, item);
    }
    // A sound still playing is not restarted, so coins taken in quick succession share one. The
    // lower final pitch is likewise used only if the source is silent at that moment.
    if (engine::AudioSource* sound = pickupSound.Get(); sound != nullptr && !sound->isPlaying()) {
        if (ppCollectableGroup.isDone) {
            sound->pitch = kDonePitch;
        }
        sound->Play();
    }
}

}  // namespace game
