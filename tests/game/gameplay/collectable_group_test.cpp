// Coin groups: pick-ups only by the collector, the stored record, the completing coin with its
// half-pitch sound, loading a stored record, and the coin's own trigger and turn.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/gameplay/collectable_group.hpp"
#include "game/gameplay/collectable_item.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

// Has to match the group id set in MakeGroup, since the record is stored under the id's name.
constexpr const char* kKey = "CollectableGroup_2";

class CollectableGroupTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The empty in-memory store is put in place before the reset, so preferences read
        // afterwards come from it and not from an earlier test.
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        engine::GameObject* player = MakeObject("PlayerCar");
        engine::GameObject* body = MakeObject("Body", player->transform());
        // The collider is on a child while the collector is the car's root, so a coin must
        // recognise the car through the collider's parents.
        collectorCollider = body->AddComponent<engine::BoxCollider>();
        collector = player->transform();
        strangerCollider = MakeObject("Traffic")->AddComponent<engine::BoxCollider>();
    }

    void TearDown() override {
        // Reset while the in-memory store is still in use, before it is taken away.
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
        TestWorld::TearDown();
    }

    // A group "CollectableGroup_2" of coins 1, 2, 3 with a looping-free pickup sound.
    CollectableGroup* MakeGroup() {
        engine::GameObject* root = MakeObject("Coins");
        // Kept inactive while it is put together, so the group starts only once its id, collector
        // and coins are all in place.
        root->SetActive(false);
        auto* sound = root->AddComponent<engine::AudioSource>();
        // One second of silence: 44100 samples at 44100 per second.
        sound->clip = engine::AudioClip::Create("Pick", std::vector<float>(44100, 0.0f), 1, 44100);
        auto* group = root->AddComponent<CollectableGroup>();
        group->collectableGroupId = CollectableGroup::CollectableGroupId::CollectableGroup_2;
        group->collector = collector;
        for (int id = 1; id <= 3; ++id) {
            engine::GameObject* coinObject = MakeObject("Coin" + std::to_string(id), root->transform());
            coinObject->AddComponent<engine::BoxCollider>();
            auto* coin = coinObject->AddComponent<CollectableItem>();
            coin->id = id;
            // Added to the end, so a test that builds a second group has to clear the list first.
            // The references read as null once a coin is destroyed.
            coins.emplace_back(coin);
        }
        root->SetActive(true);
        // Both handlers write to one list, so the tests can check the order of the events as well
        // as their number.
        group->onPickUp.Subscribe([this](CollectableGroup*, CollectableItem* item) {
            events.push_back("pick " + std::to_string(item->id));
        });
        group->onDone.Subscribe([this](CollectableGroup*, CollectableItem* item) {
            events.push_back("done " + std::to_string(item->id));
        });
        return group;
    }

    std::vector<int> RemainingIds(const CollectableGroup& group) const {
        std::vector<int> ids;
        for (const auto& item : group.items) {
            ids.push_back(item->id);
        }
        return ids;
    }

    engine::Transform* collector = nullptr;
    engine::Collider* collectorCollider = nullptr;
    engine::Collider* strangerCollider = nullptr;
    std::vector<engine::Ref<CollectableItem>> coins;
    std::vector<std::string> events;
};

TEST_F(CollectableGroupTest, CollectorPicksCoinsAndTheLastOneCompletesTheGroupAtHalfPitch) {
    CollectableGroup* group = MakeGroup();
    engine::AudioSource& sound = *group->pickupSound;
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(group->ppCollectableGroup.totalItems, 3);

    coins[0]->OnTriggerEnter(strangerCollider);
    EXPECT_EQ(group->items.size(), 3u);
    EXPECT_TRUE(events.empty());

    coins[0]->OnTriggerEnter(collectorCollider);
    // The coin still exists until the frame ends, so a second touch in the same frame must not
    // count again.
    coins[0]->OnTriggerEnter(collectorCollider);
    EXPECT_EQ(events, (std::vector<std::string>{"pick 1"}));
    EXPECT_EQ(RemainingIds(*group), (std::vector<int>{2, 3}));
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_FLOAT_EQ(sound.pitch, 1.0f);
    Step();
    EXPECT_EQ(coins[0].Get(), nullptr);

    coins[1]->OnTriggerEnter(collectorCollider);
    // Stopped so that the later check shows the last coin started the sound itself.
    sound.Stop();
    coins[2]->OnTriggerEnter(collectorCollider);
    // The last coin reports its pick-up first and the completion after it.
    EXPECT_EQ(events, (std::vector<std::string>{"pick 1", "pick 2", "pick 3", "done 3"}));
    EXPECT_TRUE(group->ppCollectableGroup.isDone);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_FLOAT_EQ(sound.pitch, 0.5f);

    // Pick-ups change only the record in memory; nothing is stored until SavePlayerPrefs.
    EXPECT_EQ(PlayerPrefsHelper::GetObjectText(kKey), "");
    group->SavePlayerPrefs();
    // Compared as exact text, so a renamed or reordered field fails here. The ids stand in the
    // order of picking.
    EXPECT_EQ(PlayerPrefsHelper::GetObjectText(kKey), R"({"isDone":true,"totalItems":3,"pickedUpItems":[1,2,3]})");
}

// A stored record and what should be left of the group after its first frame. With groupKept false
// the group itself is destroyed, so remaining is empty.
struct StoredCase {
    const char* label;
    const char* stored;  // nullptr: nothing stored
    std::vector<int> remaining;
    bool groupKept;
};

TEST_F(CollectableGroupTest, StoredRecordRemovesPickedCoinsOrTheWholeGroup) {
    // In the second row, id 2 removes its coin and id 9 matches none and is ignored, leaving 1 and
    // 3. An unreadable record counts as no record.
    const std::array<StoredCase, 4> cases{{
        {"nothing stored", nullptr, {1, 2, 3}, true},
        {"picks, one id no coin has", R"({"isDone":false,"totalItems":3,"pickedUpItems":[2,9]})", {1, 3}, true},
        {"unreadable record", "not a record", {1, 2, 3}, true},
        {"done", R"({"isDone":true,"totalItems":3,"pickedUpItems":[1,2,3]})", {}, false},
    }};
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one store, so the previous row's record has to go first.
        engine::PlayerPrefs::DeleteAll();
        if (c.stored != nullptr) {
            ASSERT_TRUE(PlayerPrefsHelper::SetObjectText(kKey, c.stored));
        }
        coins.clear();
        // Held as a Ref because the finished group is destroyed during the step; a plain pointer
        // could not be tested for that.
        const engine::Ref<CollectableGroup> group = MakeGroup();
        Step();
        ASSERT_EQ(group.Get() != nullptr, c.groupKept);
        std::vector<int> alive;
        for (const auto& coin : coins) {
            if (coin.Get() != nullptr) {
                alive.push_back(coin->id);
            }
        }
        EXPECT_EQ(alive, c.remaining);
        if (!c.groupKept) {
            continue;
        }
        EXPECT_EQ(RemainingIds(*group), c.remaining);
        // Coins removed as already picked still count: two are left in the second row, yet the
        // total stays 3.
        EXPECT_EQ(group->ppCollectableGroup.totalItems, 3);
        // Removed so that the next row's group is the only one with this id.
        engine::Object::Destroy(group->gameObject());
        Step();
    }
}

TEST_F(CollectableGroupTest, DisabledGroupIgnoresPickUpsAndCoinsTurnAsTriggers) {
    CollectableGroup* group = MakeGroup();
    CollectableItem& coin = *coins[1];
    EXPECT_TRUE(coin.coll->isTrigger());

    group->SetEnabled(false);
    // A touch refused while the group is disabled doesn't use the coin up: the same coin is picked
    // once the group is enabled again.
    coin.OnTriggerEnter(collectorCollider);
    EXPECT_EQ(group->items.size(), 3u);
    group->SetEnabled(true);
    coin.OnTriggerEnter(collectorCollider);
    EXPECT_EQ(group->items.size(), 2u);

    CollectableItem& turning = *coins[2];
    turning.rotationSpeed = 90.0f;
    Step(2);
    // Taken a few frames into a slow turn, so the angle is far from wrapping at 360 and a plain
    // difference works.
    const float before = turning.transform()->EulerAngles().y;
    Step();
    // With a zero frame time both sides of the next check would be 0, and a coin that never turns
    // would pass.
    EXPECT_GT(engine::Time::deltaTime, 0.0f);
    EXPECT_NEAR(turning.transform()->EulerAngles().y - before, 90.0f * engine::Time::deltaTime, 1e-3f);
}

}  // namespace
}  // namespace game
