/*
 * Wires the objects listed in the city markers into a running session by adding game components to
 * them and storing pointers to those in the session. GameSceneMarkers::Wire drives it: spawn
 * points, patrol circuits and the main spline are copied over as given, while barricades and coin
 * groups first pass through a helper each. The collector shares its group list with the session,
 * so both hold the same groups in the same order.
 */
#include "content/game_scene/game_scene_markers.hpp"

#include <string>

#include <fmt/format.h>

#include "content/game_scene/coin_collector.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/spline/spline.hpp"
#include "game/gameplay/barricade.hpp"
#include "game/gameplay/barricade_sensor.hpp"
#include "game/gameplay/collectable_group.hpp"
#include "game/gameplay/collectable_item.hpp"
#include "game/gameplay/gameplay.hpp"

namespace content {
namespace {

using engine::GameObject;

// Makes one marker object a barricade. Parts are looked up by child name, so renaming "Piece_N",
// "Volume" or "Sensor" in the markers breaks the link here.
void WireBarricade(GameObject& object, game::Gameplay& gameplay) {
    auto* barricade = object.AddComponent<game::Barricade>();
    barricade->gameplay = &gameplay;
    barricade->directionTransform = object.transform();
    // Pieces must be numbered from 0 without gaps, as the first missing number ends the search:
    // with Piece_0, Piece_1 and Piece_3, only the first two are taken.
    for (int p = 0;; ++p) {
        engine::Transform* piece = object.transform()->Find(fmt::format("Piece_{}", p));
        if (piece == nullptr) {
            break;
        }
        barricade->objects.emplace_back(piece->gameObject());
    }
    if (engine::Transform* volume = object.transform()->Find("Volume")) {
        barricade->coll = volume->gameObject()->GetComponent<engine::Collider>();
    }
    if (engine::Transform* sensor = object.transform()->Find("Sensor")) {
        sensor->gameObject()->AddComponent<game::BarricadeSensor>()->barricade = barricade;
    }
    // An incomplete barricade is only logged; Wire still adds it to the session.
    if (barricade->objects.empty() || !barricade->coll) {
        engine::LogWarn("game scene: barricade '{}' lacks its pieces or volume", object.name);
    }
}

// Every direct child of `object` is taken as a coin, so nothing else may be parented there.
// `index` becomes the group's id and also decides gold or silver.
game::CollectableGroup* WireCoinGroup(GameObject& object, int index, game::Gameplay& gameplay) {
    // The coins first: the group lists the coins below it when it wakes.
    engine::Transform* root = object.transform();
    for (int c = 0; c < root->childCount(); ++c) {
        GameObject* coin = root->GetChild(c)->gameObject();
        auto* item = coin->AddComponent<game::CollectableItem>();
        item->id = c;
        item->coll = coin->GetComponent<engine::Collider>();
        item->rotationSpeed = GameSceneMarkers::kCoinSpin;
    }
    auto* sound = object.AddComponent<engine::AudioSource>();
    sound->clip = engine::ClipSynth::Get(engine::ClipSynth::Sound::CoinChime);
    // Without this the chime could sound as the scene starts, before a coin is taken.
    sound->playOnAwake = false;
    sound->volume = 0.7f;
    auto* group = object.AddComponent<game::CollectableGroup>();
    group->collectableGroupId = static_cast<game::CollectableGroup::CollectableGroupId>(index);
    group->pickupSound = sound;
    // Every pick is stored at once, and the completion too, so taken coins stay gone next time.
    const engine::Ref<game::CollectableGroup> self(group);
    // The handler holds a Ref instead of a raw pointer and checks it on each call, so a group that
    // is gone is skipped.
    const auto save = [self](game::CollectableGroup*, game::CollectableItem*) {
        if (game::CollectableGroup* live = self.Get()) {
            live->SavePlayerPrefs();
        }
    };
    group->onPickUp.Subscribe(save);
    group->onDone.Subscribe(save);
    if (CityMarkers::IsGoldGroup(index)) {
        group->onPickUp.Subscribe(&gameplay, &game::Gameplay::GoldCollectablesGroup_OnPickUp);
    } else {
        group->onPickUp.Subscribe(&gameplay, &game::Gameplay::SilverCollectablesGroup_OnPickUp);
    }
    return group;
}

}  // namespace

CoinCollector* GameSceneMarkers::Wire(const CityMarkers::Result& markers, game::Gameplay& gameplay) {
    gameplay.mainSpline = markers.mainSpline;
    gameplay.patrolCircuits.assign(markers.patrolCircuits.begin(), markers.patrolCircuits.end());
    gameplay.spawnPoints.assign(markers.spawnPoints.begin(), markers.spawnPoints.end());
    // The session's lists are emptied before being filled, so entries from an earlier wiring don't
    // stay in them.
    gameplay.barricades.clear();
    for (GameObject* object : markers.barricades) {
        WireBarricade(*object, gameplay);
        gameplay.barricades.emplace_back(object->GetComponent<game::Barricade>());
    }
    auto* collector = markers.root->AddComponent<CoinCollector>();
    collector->gameplay = &gameplay;
    gameplay.collectableGroups.clear();
    // The position in markers.coinGroups is the group's identity, so reordering that list changes
    // ids and which groups count as gold.
    for (std::size_t g = 0; g < markers.coinGroups.size(); ++g) {
        game::CollectableGroup* group = WireCoinGroup(*markers.coinGroups[g], static_cast<int>(g), gameplay);
        gameplay.collectableGroups.emplace_back(group);
        collector->groups.emplace_back(group);
    }
    return collector;
}

}  // namespace content
